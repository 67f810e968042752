#pragma once
#include <string>

namespace pb {

template <class T>
class Reflect;

/// The save record: the player's progress, settings and the game's own bookkeeping between
/// launches. A plain value; sm::Load hands out a fresh copy that belongs to the caller alone.
/// A new record has every number 0 and the text empty. Flags hold 0 or 1 unless noted.
/// The field order is the order of the members in the save file; never reorder or rename
/// (the names are the file's member names, and older files must keep loading).
struct Entries {
    int MoneyBank = 0;        ///< coins banked between rounds
    int update3 = 0;          ///< first-run marker: 0 until the main menu has started once, then 4
    int TotalKeys = 0;        ///< keys collected over all levels
    int infinitMode = 0;      ///< 1 while the selected level is played as endless mode
    int bestChicken0 = 0;     ///< best endless-mode kill count on level index 0
    int bestChicken1 = 0;     ///< best endless-mode kill count on level index 1
    int bestChicken2 = 0;     ///< best endless-mode kill count on level index 2
    int bestChicken3 = 0;     ///< best endless-mode kill count on level index 3
    int bestChicken4 = 0;     ///< best endless-mode kill count on level index 4
    int bestChicken5 = 0;     ///< best endless-mode kill count on level index 5
    int bestChicken6 = 0;     ///< best endless-mode kill count on level index 6
    int bestChicken7 = 0;     ///< best endless-mode kill count on level index 7
    int bestChicken8 = 0;     ///< best endless-mode kill count on level index 8
    int bestChicken9 = 0;     ///< best endless-mode kill count on level index 9
    int lvlnum = 0;           ///< index 0-9 of the level scene being played
    int targetLvl = 0;        ///< index 0-9 of the newest reached story level
    int WeaponActive = 0;     ///< equipped weapon: 0 machine gun, 1 sniper, 2 shotgun, 3 grenade launcher
    int HighFireRateTut = 0;  ///< 1 once the machine-gun tutorial is finished
    int screenTut = 0;        ///< 1 once the screen tutorial has been shown or is not needed
    int Joy = 0;              ///< aiming: 1 touch, 0 gyroscope
    int BossSeen =
        0;  ///< boss announcement: 0 none, 1 reachable, 2 shown on the map, 3 seventh key collected
    int BossMode = 0;                ///< 1 while the boss level is played
    int SelectLevel = 0;             ///< level chosen on the map, 1-10 (4 is the boss); 0 until chosen
    int stopLevels = 0;              ///< 1 once map level 10 has been won
    int lvlEnvironment = 0;          ///< cleared when the intro video ends; unused
    float frNew = 0.0f;              ///< machine-gun fire rate, shots per second (at least 5.5)
    float frsnNew = 0.0f;            ///< sniper fire rate, shots per second (at least 1.3)
    float ohNew = 0.0f;              ///< machine-gun cool-down, heat per second (at least 0.24)
    float chNew = 0.0f;              ///< slow-motion charge rate (at least 0.02)
    int hNew = 0;                    ///< player health in hits (at least 3)
    float blNew = 0.0f;              ///< shotgun pellets per shot (at least 6)
    float dmNew = 0.0f;              ///< shotgun damage (at least 15)
    float saveSkyRot = 0.0f;         ///< sky rotation carried from one scene to the next, degrees
    int soundOff = 0;                ///< 1 mutes sound effects
    int musicOff = 0;                ///< 1 mutes music
    int Sensitive = 0;               ///< 1 selects the high aiming sensitivity
    int SensWarning = 0;             ///< 1 once the high-sensitivity warning was shown
    int sharePopup = 0;              ///< share-window chance state, 0-2
    int diedInRow = 0;               ///< rounds lost in a row on the current story level
    int timesGameOpened = 0;         ///< launches counted
    int reviewPopupShown = 0;        ///< 1 once the review prompt was shown
    int RecentlySelectLevel = 0;     ///< 1 makes the scene flow load SelectLevel rather than targetLvl
    int RewardDay = 0;               ///< daily-reward day reached
    int RewardClosed = 0;            ///< daily-reward panel kept closed
    int timeToPress = 0;             ///< set when a daily reward is taken; unused
    int rfLvl = 0;                   ///< machine-gun fire-rate upgrade level
    int ohLvl = 0;                   ///< machine-gun overheat upgrade level
    int hLvl = 0;                    ///< health upgrade level
    int chsnLvl = 0;                 ///< legacy sniper-charge level; unused
    int rfsnLvl = 0;                 ///< sniper fire-rate upgrade level
    int chLvl = 0;                   ///< slow-motion charge upgrade level
    int dmLvl = 0;                   ///< shotgun damage upgrade level
    int blLvl = 0;                   ///< shotgun pellet upgrade level
    int chiLvl = 0;                  ///< chicken bombs held, 0-3
    int freLvl = 0;                  ///< freeze bombs held, 0-4
    int bestLvl = 0;                 ///< shown in the shop after "Lvl: "
    int adPlay = 0;                  ///< cleared at launch and by a paid-out video; unused
    int reverseStopLevelUpdate = 0;  ///< launch migration step, 0-5
    int InitGamesServiceOnce = 0;    ///< cleared at launch; unused
    int TimesLaunched = 0;           ///< set to 1 at launch; unused
    int SceneUfoActive = 0;          ///< 1 while a level with flying saucers is loaded
    int SceneChungActive = 0;        ///< 1 while a level with big chickens is loaded; unused
    int Scene1Active = 0;            ///< 1 while level scene 1 is loaded
    int Scene3Active = 0;            ///< 1 while level scene 3 is loaded
    int Scene4Active = 0;            ///< 1 while level scene 4 is loaded
    int Scene2Active = 0;            ///< 1 while level scene 2 is loaded
    int Scene5Active = 0;            ///< 1 while level scene 5 is loaded
    int Scene6Active = 0;            ///< 1 while level scene 6 is loaded
    int Scene7Active = 0;            ///< 1 while level scene 7 is loaded
    int Scene8Active = 0;            ///< 1 while level scene 8 is loaded
    int Scene9Active = 0;            ///< 1 while level scene 9 is loaded
    int KeyLevel1 = 0;               ///< keys collected on map level 1, 0-3
    int KeyLevel2 = 0;               ///< keys collected on map level 2, 0-3
    int KeyLevel3 = 0;               ///< keys collected on map level 3, 0-3
    int KeyLevel4 = 0;               ///< keys collected on map level 4, 0-3
    int KeyLevel5 = 0;               ///< keys collected on map level 5, 0-3
    int KeyLevel6 = 0;               ///< keys collected on map level 6, 0-3
    int KeyLevel7 = 0;               ///< keys collected on map level 7, 0-3
    int KeyLevel8 = 0;               ///< keys collected on map level 8, 0-3
    int KeyLevel9 = 0;               ///< keys collected on map level 9, 0-3
    int KeyLevel10 = 0;              ///< keys collected on map level 10, 0-3
    int PolicyPopup = 0;             ///< privacy policy accepted
    int PolicyPopup2 = 0;            ///< tracking consent given; unused
    int readyForBossFIRST = 0;       ///< 1 once the map played the boss padlock animation
    int GDPR = 0;                    ///< GDPR consent switch
    int CCPA = 0;                    ///< CCPA consent switch
    int launched = 0;                ///< launches counted
    int dailyBtnIndicator = 0;       ///< reserved; always 0
    int lookFailsafe = 0;            ///< 1 once the look fail-safe has run
    int dummyLvlSelect = 0;          ///< map arrow hint: 0 none, 1 shown, 2 done
    int bossKilledNum = 0;           ///< boss wins
    int glParts = 0;                 ///< grenade-launcher parts collected, 0-3
    int bonusGL = 0;                 ///< 1 while the bonus launcher is in use
    int notifOff = 0;                ///< 1 turns reminder notifications off
    int appearOnceFailsafe = 0;      ///< reserved; always 0
    int ageUnder13 = 0;              ///< 1 when the player said they are under 13; unused
    int appoInitCheck = 0;           ///< 1 once the ad network started successfully
    int checkNoGyro = 0;             ///< 1 when the device has no gyroscope
    int lessA8 = 0;                  ///< 1 when the OS API level is 22-27
    int lessA9 = 0;                  ///< 1 when the OS API level is 28
    int timesAppReset = 0;           ///< main-menu starts counted
    int noBanner = 0;                ///< written by the ad start-up; unused
    int appoInitOnStartAllowed = 0;  ///< remote setting: start the ad network at launch
    int freezeFirstBuy = 0;          ///< 1 after the first freeze bomb bought
    std::string notifBodyTxt;        ///< reminder notification text, UTF-8
    int stopAdViaRC = 0;             ///< 1 withdraws the rewarded-video offers
    int sdkLevel = 0;                ///< OS API level at the first menu start; unused
    int androidOptimiseSpec = 0;     ///< 1 on devices with less than 4500 MB of memory
};

/// Lists every field of Entries, in declaration order, for the reflection that reads and writes
/// the save file.
void Fields(Reflect<Entries>& r);

}  // namespace pb
