/*
 * Copies old preference values into a blank save record by matching each key's text with a
 * reflected field of the same name. One key list serves both the check for old progress and the
 * copy, so the two cannot disagree about what counts. The values gather in one record in memory,
 * which is saved once at the end.
 */
#include "persist/transferPrefs.h"

#include "persist/sm.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/storage/PlayerPrefs.h"

namespace pb {

void transferPrefs::Fields(Reflect<transferPrefs>& r) {
    r.Method("GoTransfer", &transferPrefs::GoTransfer);
}

const std::vector<std::string>& transferPrefs::Keys() {
    // What the older versions stored; the record's newer fields (the last three endless bests and
    // level keys, level scenes 7 to 9, freeze bombs …) have no key.
    // clang-format off
    static const std::vector<std::string> keys = {
        "MoneyBank", "update3", "TotalKeys", "infinitMode",
        "bestChicken0", "bestChicken1", "bestChicken2", "bestChicken3", "bestChicken4", "bestChicken5", "bestChicken6",
        "lvlnum", "targetLvl", "WeaponActive", "HighFireRateTut", "screenTut", "Joy", "BossSeen", "BossMode",
        "SelectLevel", "stopLevels", "lvlEnvironment", "hNew", "soundOff", "musicOff", "Sensitive", "SensWarning",
        "sharePopup", "diedInRow", "timesGameOpened", "reviewPopupShown", "RecentlySelectLevel", "RewardDay",
        "RewardClosed", "timeToPress", "rfLvl", "ohLvl", "hLvl", "chsnLvl", "rfsnLvl", "chLvl", "dmLvl", "blLvl",
        "chiLvl", "bestLvl", "reverseStopLevelUpdate", "InitGamesServiceOnce", "TimesLaunched", "SceneUfoActive",
        "Scene1Active", "Scene3Active", "Scene4Active", "Scene2Active", "Scene5Active", "Scene6Active",
        "KeyLevel1", "KeyLevel2", "KeyLevel3", "KeyLevel4", "KeyLevel5", "KeyLevel6", "KeyLevel7",
        "PolicyPopup", "readyForBossFIRST", "adPlay",
        "frNew", "frsnNew", "ohNew", "chNew", "blNew", "dmNew", "saveSkyRot"};
    // clang-format on
    return keys;
}

bool transferPrefs::OldProgressFound() {
    // One stored key is enough, even with a value of 0, because presence is tested and not the
    // value.
    for (const std::string& key : Keys())
        if (PlayerPrefs::HasKey(key)) return true;
    return false;
}

void transferPrefs::GoTransfer() {
    Log::Info("TRANSFERING PREFS");
    // The blank save comes first so that the load below starts from zeros and fields without a key
    // do not carry over earlier contents.
    sm::Save(Entries{});
    Entries e = sm::Load();
    const TypeInfo& record = TypeInfoOf<Entries>();
    for (const std::string& key : Keys()) {
        const FieldInfo* field = record.FindField(key);
        if (!field) {
            Log::Error("transferPrefs: the save record has no field \"" + key + "\"");
            continue;
        }
        // The field's kind picks both the getter and the pointer type. Anything other than Float
        // is written as an int, so a listed key must name a float or an int field.
        void* at = field->address(&e);
        if (field->kind == FieldKind::Float)
            *static_cast<float*>(at) = PlayerPrefs::GetFloat(key);
        else
            *static_cast<int*>(at) = PlayerPrefs::GetInt(key);
    }
    sm::Save(e);
}

}  // namespace pb
