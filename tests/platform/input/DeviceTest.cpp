/*
 * Checks how a language name is derived from a locale string, which environment variable supplies
 * that string, and what the device reports with no gamepad attached. The language tests form two
 * layers: the first feeds strings straight to the conversion, the second sets process-wide
 * variables through EnvVar, which puts the old values back at the end of its scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/device/Device.h"
#include "platform/device/Handheld.h"
#include "platform/input/Input.h"

namespace pb {
namespace {

TEST(DeviceTest, LanguageNamesFromLocaleStrings) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // The region matters for Chinese, where CN and SG give the simplified name and TW and HK the
    // traditional one; de_AT and de_DE both give German. Encoding and modifier suffixes are
    // ignored, and ZH_tw shows that letter case is too. An empty language part or an unlisted code
    // gives Unknown.
    const Case cases[] = {
        {"en_US.UTF-8", "English"},
        {"en_GB", "English"},
        {"de_DE.UTF-8@euro", "German"},
        {"de_AT", "German"},
        {"es_MX.UTF-8", "Spanish"},
        {"fr_CA", "French"},
        {"it_IT.ISO-8859-1", "Italian"},
        {"ja_JP.eucJP", "Japanese"},
        {"ko_KR.UTF-8", "Korean"},
        {"pt_BR.UTF-8", "Portuguese"},
        {"pt_PT", "Portuguese"},
        {"ru_RU.KOI8-R", "Russian"},
        {"nl_BE", "Dutch"},
        {"tr_TR.UTF-8", "Turkish"},
        {"pl_PL", "Polish"},
        {"uk_UA", "Ukrainian"},
        {"nb_NO.UTF-8", "Norwegian"},
        {"iw_IL", "Hebrew"},
        {"zh", "Chinese"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_SG", "ChineseSimplified"},
        {"zh-Hans", "ChineseSimplified"},
        {"zh_TW.Big5", "ChineseTraditional"},
        {"zh_HK.UTF-8", "ChineseTraditional"},
        {"zh-Hant-TW", "ChineseTraditional"},
        {"ZH_tw", "ChineseTraditional"},
        {"C", "English"},
        {"C.UTF-8", "English"},
        {"POSIX", "English"},
        {"xx_YY", "Unknown"},
        {"", "Unknown"},
        {".UTF-8", "Unknown"},
        {"klingon", "Unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Device::LanguageFromLocale(c.locale), c.language) << c.locale;
}

// Sets or clears one environment variable for the life of the object.
class EnvVar {
  public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied into a string at once, since the pointer from getenv may not survive the setenv
        // or unsetenv that follows.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    // Not copied, so the name must outlive the object; string literals do.
    const char* name_;
    // No value means the variable was not set, which differs from set to an empty string; the
    // destructor uses this to choose between setenv and unsetenv.
    std::optional<std::string> old_;
};

TEST(DeviceTest, SystemLanguageTakesTheFirstSetLocaleVariable) {
    {
        EnvVar all("LC_ALL", "fr_FR.UTF-8"), messages("LC_MESSAGES", "de_DE"), lang("LANG", "ja_JP");
        EXPECT_EQ(Device::systemLanguage(), "French");
    }
    {
        EnvVar all("LC_ALL", ""), messages("LC_MESSAGES", "de_DE"), lang("LANG", "ja_JP");
        EXPECT_EQ(Device::systemLanguage(), "German") << "an empty variable counts as unset";
    }
    {
        EnvVar all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", "zh_TW.UTF-8");
        EXPECT_EQ(Device::systemLanguage(), "ChineseTraditional");
    }
    {
        EnvVar all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", nullptr);
        // With none of the three set the answer is English, not Unknown as for an empty string.
        EXPECT_EQ(Device::systemLanguage(), "English");
    }
}

TEST(DeviceTest, MachineFacts) {
    EXPECT_GT(Device::systemMemorySizeMB(), 64);
    EXPECT_EQ(Device::operatingSystemLevel(), 34) << "above the game's old-device thresholds (22 to 28)";
    Input::ResetForTests();
    EXPECT_FALSE(Device::supportsGyroscope()) << "no gamepad, no sensor";
    EXPECT_TRUE(Device::virtualGyroscopeAvailable());
    EXPECT_FALSE(Input::RumbleGamepads(1, 1, 10));
    Handheld::Vibrate();  // no pad: nothing happens, nothing breaks
}

}  // namespace
}  // namespace pb
