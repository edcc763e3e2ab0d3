#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace test {

/// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
  public:
    explicit TempDir(const std::string& prefix = "match3-test") {
        std::random_device random;
        for (;;) {
            path_ =
                std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(random()));
            if (std::filesystem::create_directory(path_)) break;
        }
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace test
