#pragma once
#include <string>
#include <string_view>

namespace pb {

/// Facts about the machine the game runs on. Screen size, safe area and orientation live in Screen
/// (platform/core/Screen.h); vibration in Handheld; focus and links in Application.
class Device {
  public:
    /// The system language by its English name ("English", "German", "ChineseSimplified", …), from the first
    /// set one of LC_ALL, LC_MESSAGES, LANG; "English" when none is set or the locale is "C"/"POSIX".
    static std::string systemLanguage();
    /// The English language name for a locale string such as "de_DE.UTF-8", "pt_BR", "zh_TW.UTF-8@x" or
    /// "sr-Latn-RS": "Chinese" for plain "zh", "ChineseSimplified" for zh_CN/zh_SG (or the Hans script),
    /// "ChineseTraditional" for zh_TW/zh_HK/zh_MO (or Hant); "Unknown" for a language not in the table.
    static std::string LanguageFromLocale(std::string_view locale);
    /// Installed memory in whole megabytes (MiB), from /proc/meminfo, else from the page count; 0 if
    /// neither can be read.
    static int systemMemorySizeMB();
    /// The operating-system level in the phone platforms' numbering, which the game compares against its
    /// old-device thresholds (22 to 28). The desktop build always reports 34, a current system.
    static constexpr int kDesktopOperatingSystemLevel = 34;
    /// kDesktopOperatingSystemLevel.
    static int operatingSystemLevel() { return kDesktopOperatingSystemLevel; }
    /// Whether a real motion sensor is present: on the desktop only when a connected gamepad has a
    /// gyroscope. The game's "no gyroscope" first-launch choice (drag aiming) follows this.
    static bool supportsGyroscope();
    /// Whether gyroscope aiming can be offered at all. The desktop always has the virtual gyroscope (mouse
    /// with a captured cursor, or the right stick), so the options should keep the gyroscope choice even
    /// when supportsGyroscope() is false.
    static bool virtualGyroscopeAvailable() { return true; }
};

}  // namespace pb
