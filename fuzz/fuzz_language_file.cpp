// A phrase file and the list of languages.
#include "localization/language_catalogue.hpp"
#include "localization/phrase_file.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Both parsers get the same bytes, whatever the first makes of them. Results and faults are
// dropped, as only a crash or a sanitizer report counts here.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Zarvo::PhraseFile::Parse(text, "languages/English.xml");
    std::vector<Zarvo::ContentFault> faults;
    Zarvo::LanguageCatalogue::Parse(text, faults);
    return 0;
}
