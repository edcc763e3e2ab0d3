// The saved profile: the key-value file as found on the disk, then the profile read from it.
#include "host/clock.hpp"
#include "host/key_value_store.hpp"
#include "host/log.hpp"
#include "profile/user_profile_utils.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One folder per process: the store copies a damaged file beside itself.
    static const fs::path folder =
        fs::temp_directory_path() / ("match3-fuzz-profile-" + std::to_string(::getpid()));
    static const host::FakeClock clock(
        host::DateTime::FromCivil(2024, 5, 6, 7, 8, 9, host::DateTimeKind::Utc), 3600);
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    const fs::path file = folder / "save.kv";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    host::ScopedMemoryLog quiet;
    host::FileKeyValueStore store(file);
    Zarvo::UserProfile profile = Zarvo::UserProfileUtils::ReadProfileFromDevice(store, clock, 10);
    // What was read must save.
    Zarvo::UserProfileUtils::WriteProfileOnDevice(profile, store, clock);
    return 0;
}
