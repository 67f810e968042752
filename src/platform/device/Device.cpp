/*
 * Answers questions about the machine from environment variables, the Linux proc file system,
 * sysconf and the connected gamepads. Nothing is cached, so each call reads its source again and
 * follows changes made while the game runs. The language query only picks a locale string and
 * hands it to the parser, which depends on nothing but its argument and can be called alone.
 */
#include "platform/device/Device.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/input/Input.h"

namespace pb {

namespace {

struct LanguageName {
    const char* code;  // ISO 639 two- or three-letter code, lower case
    const char* name;
};

// Languages by the English name the game compares against. Old codes (iw, in, ji, no) are kept.
constexpr LanguageName kLanguages[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"},
    {"bg", "Bulgarian"},  {"ca", "Catalan"},    {"zh", "Chinese"},    {"hr", "Croatian"},
    {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},      {"en", "English"},
    {"et", "Estonian"},   {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},
    {"de", "German"},     {"el", "Greek"},      {"he", "Hebrew"},     {"iw", "Hebrew"},
    {"hi", "Hindi"},      {"hu", "Hungarian"},  {"is", "Icelandic"},  {"id", "Indonesian"},
    {"in", "Indonesian"}, {"it", "Italian"},    {"ja", "Japanese"},   {"ko", "Korean"},
    {"lv", "Latvian"},    {"lt", "Lithuanian"}, {"ms", "Malay"},      {"nb", "Norwegian"},
    {"nn", "Norwegian"},  {"no", "Norwegian"},  {"fa", "Persian"},    {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},    {"sr", "Serbian"},
    {"sk", "Slovak"},     {"sl", "Slovenian"},  {"es", "Spanish"},    {"sv", "Swedish"},
    {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
    {"fil", "Filipino"},  {"tl", "Filipino"},   {"ga", "Irish"},      {"cy", "Welsh"},
    {"gl", "Galician"},   {"sq", "Albanian"},   {"mk", "Macedonian"}, {"bs", "Bosnian"},
    {"ka", "Georgian"},   {"hy", "Armenian"},   {"kk", "Kazakh"},     {"bn", "Bengali"},
    {"ta", "Tamil"},      {"ur", "Urdu"},       {"sw", "Swahili"},    {"eo", "Esperanto"},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string Device::LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; "-" also separates parts ("zh-Hant-TW").
    const std::size_t cut = locale.find_first_of(".@");
    // Without a codeset or modifier, cut is npos and the whole string is kept. "de_DE.UTF-8" gives
    // "de_DE", and ".UTF-8" gives an empty head.
    const std::string_view head = locale.substr(0, cut);
    if (head.empty()) return "Unknown";
    if (head == "C" || head == "POSIX") return "English";
    std::vector<std::string> parts;
    std::string part;
    for (char c : head) {
        if (c == '_' || c == '-') {
            parts.push_back(Lower(part));
            part.clear();
        } else {
            part += c;
        }
    }
    // The last part has no separator after it, so it is added here. This also guarantees that
    // parts[0] exists.
    parts.push_back(Lower(part));
    const std::string& language = parts[0];
    if (language == "zh") {
        // The first matching part wins, so "zh-Hans-HK" is simplified: "hans" is met before "hk".
        for (std::size_t i = 1; i < parts.size(); ++i) {
            const std::string& p = parts[i];
            if (p == "cn" || p == "sg" || p == "hans") return "ChineseSimplified";
            if (p == "tw" || p == "hk" || p == "mo" || p == "hant") return "ChineseTraditional";
        }
        return "Chinese";
    }
    for (const LanguageName& entry : kLanguages)
        if (language == entry.code) return entry.name;
    return "Unknown";
}

std::string Device::systemLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable that is set but empty counts as unset. LC_ALL=C ends the search with
        // "English", whatever LANG holds.
        if (value && *value) return LanguageFromLocale(value);
    }
    return "English";
}

int Device::systemMemorySizeMB() {
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test.
        if (line.rfind("MemTotal:", 0) != 0) continue;
        std::istringstream fields(line.substr(9));
        long long kib = 0;
        // The 9 above is the length of "MemTotal:", and the stream skips the padding before the
        // number. 16384000 kB gives 16000. An unreadable number leaves the loop and falls through
        // to the page count.
        if (fields >> kib && kib > 0) return static_cast<int>(kib / 1024);
        break;
    }
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widening before the multiplication keeps the byte count from overflowing where long has 32
    // bits. 4194304 pages of 4096 bytes give 16384.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

bool Device::supportsGyroscope() {
    for (int i = 0; i < Input::gamepadCount(); ++i)
        if (Input::GetGamepad(i).hasGyroscope()) return true;
    return false;
}

}  // namespace pb
