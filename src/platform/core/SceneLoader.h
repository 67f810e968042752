#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace pb {

class Component;
class Engine;
class GameObject;
class Template;
class Transform;

/// Builds scenes and templates from their JSON files. A file with any problem (a wrong type,
/// an unknown component or field, a dangling reference) is never half-loaded: nothing of it
/// stays, and every problem is reported as "file: JSON path: message".
class SceneLoader {
  public:
    /// Replaces the active scene with assets/scenes/<name>.json now (between frames). On failure
    /// the old scene stays, the problems are logged and returned, and the result is false.
    static bool LoadNow(Engine& engine, const std::string& name,
                        std::vector<std::string>* problems = nullptr);
    /// Makes a copy of a template. Its Awake and OnEnable have run when this returns (if it is
    /// active). nullptr (and logged problems) when the template is broken.
    static GameObject* Instantiate(const Template& tpl, Transform* parent = nullptr,
                                   std::vector<std::string>* problems = nullptr);
    static GameObject* Instantiate(const Template& tpl, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent = nullptr);
    /// Checks every scene and template under the asset root by building each in a scratch
    /// engine, then runs every added asset checker; returns every problem found (empty when all is well).
    static std::vector<std::string> ValidateAll();
    /// Adds a checker for another kind of asset (clips, controllers, sound recipes …) to ValidateAll.
    static void AddAssetChecker(std::vector<std::string> (*checker)());
    /// Checks one scene or template file. A scene is also checked for what its game code needs
    /// (not at load): a reference marked Reflect::Needed left empty, and an animator trigger named
    /// by Reflect::Triggers that its animator does nothing with.
    static std::vector<std::string> ValidateFile(const std::filesystem::path& file);

    /// Adds a check run on every component of type T (or derived from it) once its scene or
    /// template file is built and every reference resolved (only when the build itself went well),
    /// by LoadNow and ValidateFile (not by Instantiate: templates are checked by ValidateAll). For
    /// components whose fields name methods to call later (button bindings, animator clip events):
    /// it appends one "member path: message" per call that could not be made as written
    /// ("onClick[0]: …"); the loader puts the file and the component's JSON path in front, and a
    /// problem fails the load like any other. Adding the same check twice is harmless.
    template <class T>
    static void AddComponentCheck(void (*check)(const T&, std::vector<std::string>&)) {
        AddCheck(typeid(T), reinterpret_cast<void (*)()>(check),
                 [check](const Component& c, std::vector<std::string>& problems) {
                     if (auto* typed = dynamic_cast<const T*>(&c)) check(*typed, problems);
                 });
    }

    /// Teaches ValidateFile how a component of type T (an animator) answers "does trigger `name` do
    /// anything?", for the fields whose reflection lists the triggers game code sets on them
    /// (Reflect::Triggers). `check` returns "" when something reacts to the trigger, otherwise why
    /// not ("no transition of controller \"Pump\" reacts to it"). Adding the same check twice is harmless.
    template <class T>
    static void AddTriggerCheck(std::string (*check)(const T&, const std::string& trigger)) {
        AddTriggerAnswer(typeid(T), reinterpret_cast<void (*)()>(check),
                         [check](const Component& c, const std::string& trigger, std::string& why) {
                             auto* typed = dynamic_cast<const T*>(&c);
                             if (typed) why = check(*typed, trigger);
                             return typed != nullptr;
                         });
    }

  private:
    static void AddTriggerAnswer(
        std::type_index type, void (*key)(),
        std::function<bool(const Component&, const std::string&, std::string&)> answer);
    static void AddCheck(std::type_index type, void (*key)(),
                         std::function<void(const Component&, std::vector<std::string>&)> run);
};

}  // namespace pb
