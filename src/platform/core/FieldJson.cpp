/*
 * Converts reflected fields between memory and JSON, driven by the `kind` in each FieldInfo. Read
 * and ReadObject call each other to descend through structs and lists, and a nested level hands
 * its error text up so that the caller can put its own path in front. References are only queued
 * during a read, so the records being filled must stay in place until the queue is resolved. Write
 * and WriteObject mirror that descent for output, and AppendCompact appends the result as text.
 * ToValue and FromValue convert a loose Value instead, looking references up at once.
 */
#include "platform/core/FieldJson.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace pb {

using nlohmann::json;

namespace {

std::string TypeOfJson(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "true/false";
        // The parser stores 5 as unsigned and -5 as signed, so both tags must give the same words.
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "a whole number";
        case json::value_t::number_float:
            return "a number";
        case json::value_t::string:
            return "text";
        case json::value_t::array:
            return "a list";
        case json::value_t::object:
            return "an object";
        // Left for the library's binary and discarded values, which JSON text has no form for.
        default:
            return "something else";
    }
}

// Fills `out` from an array of `minN` to `maxN` finite numbers and reports how many came in `n`;
// `out` must have room for `maxN`. It may have written some elements before it fails, so Read
// passes a scratch array and touches the field only on success.
bool Floats(const json& j, std::size_t minN, std::size_t maxN, float* out, std::size_t& n) {
    if (!j.is_array() || j.size() < minN || j.size() > maxN) return false;
    n = j.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
        // A number such as 1e39 is valid JSON but becomes infinity as a float, so the check
        // follows the conversion.
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

// JSON has no text for NaN or infinity, so these become null. Other values go through
// FloatAsDouble, so that the library prints 0.24 and not the long tail of the widened float.
json FloatJson(float f) {
    if (!std::isfinite(f)) return nullptr;
    return FieldJson::FloatAsDouble(f);
}

json VecJson(std::initializer_list<float> v) {
    json a = json::array();
    for (float f : v)
        a.push_back(FloatJson(f));
    return a;
}

/// Glues a nested error onto a path: "[2].count: …" and ".count: …" attach directly, plain messages after ":
/// ".
std::string Joined(const std::string& e) {
    // With the path "Wave.enemies", the message "[2]: expected text" gives "Wave.enemies[2]:
    // expected text", while "expected a list" gives "Wave.enemies: expected a list".
    return !e.empty() && (e[0] == '[' || e[0] == '.') ? e : ": " + e;
}

// Quotes the string directly when no byte needs escaping or checking, and leaves the rest to the
// library. Both ways produce a complete JSON string with its quotes.
void AppendString(std::string& out, const std::string& s) {
    bool plain = true;
    // Bytes are taken as unsigned because a plain char may be signed, and UTF-8 bytes from 0x80 up
    // would then compare as negative numbers.
    for (unsigned char c : s)
        plain = plain && c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
    if (plain) {
        out += '"';
        out += s;
        out += '"';
        return;
    }
    out += json(s).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

std::string FieldJson::KindOf(const json& j) { return TypeOfJson(j); }

void FieldJson::AppendText(std::string& out, const std::string& text) {
    AppendString(out, text);
}

std::string FieldJson::FloatText(float f) {
    // Unlike FloatJson, which gives null, the text form of a non-finite float is 0. AppendCompact
    // therefore writes a lone NaN as 0, but a NaN inside a vector as null.
    if (!std::isfinite(f)) return "0";
    char buf[32];
    // Without a precision, to_chars picks the shortest text that reads back to the same float,
    // which fits easily in 32 characters. It adds no terminating zero, so the string must be cut
    // at `res.ptr`.
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, res.ptr);
}

// Goes through text on purpose: widening 0.1f directly gives 0.10000000149011612, while parsing
// its shortest text "0.1" gives the double 0.1. A non-finite input comes back as 0.
double FieldJson::FloatAsDouble(float f) {
    std::string text = FloatText(f);
    return std::strtod(text.c_str(), nullptr);
}

// Each case checks the JSON type, then writes through `address` cast to the C++ type that `kind`
// promises, so a FieldInfo whose kind does not match the memory would corrupt it. `error` should
// arrive empty, because the struct case appends to it. `where` is the path of this field and must
// be the exact prefix handed on to nested reads.
bool FieldJson::Read(const FieldInfo& field, void* address, const json& value, std::string& error,
                     std::vector<PendingRef>* refs, const std::string& where, GameObject* scope) {
    // Always returns false, so that a case can set the message and leave in one statement.
    auto mismatch = [&](const char* expected) {
        error = std::string("expected ") + expected + ", got " + TypeOfJson(value);
        return false;
    };
    float f[4];
    std::size_t n = 0;
    switch (field.kind) {
        case FieldKind::Bool:
            if (value.is_boolean()) {
                *static_cast<bool*>(address) = value.get<bool>();
                return true;
            }
            // The integers 0 and 1 also count as booleans. 2 is refused, and so is 1.0, because
            // the library stores it as a floating-point number.
            if (value.is_number_integer() && (value.get<long long>() == 0 || value.get<long long>() == 1)) {
                *static_cast<bool*>(address) = value.get<long long>() == 1;
                return true;
            }
            return mismatch("true or false");
        case FieldKind::Int: {
            if (!value.is_number_integer()) return mismatch("a whole number");
            // This must come before the signed conversion: 18446744073709551615 read as long long
            // would wrap to -1 and pass the range check below.
            if (value.is_number_unsigned() &&
                value.get<unsigned long long>() >
                    static_cast<unsigned long long>(std::numeric_limits<int>::max())) {
                error = "whole number out of range";
                return false;
            }
            long long v = value.get<long long>();
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                error = "whole number out of range";
                return false;
            }
            *static_cast<int*>(address) = static_cast<int>(v);
            return true;
        }
        case FieldKind::Float: {
            if (!value.is_number()) return mismatch("a number");
            // Reading as double first keeps a value like 1e39 finite, so the test below can tell
            // that it overflows only as a float.
            double d = value.get<double>();
            // The largest float is written as 3.4028235e+38, a hair above FLT_MAX as a double: judge
            // the range after rounding to float, not before.
            if (!std::isfinite(d) || std::isinf(static_cast<float>(d))) {
                error = "number out of range";
                return false;
            }
            *static_cast<float*>(address) = static_cast<float>(d);
            return true;
        }
        case FieldKind::Double:
            if (!value.is_number()) return mismatch("a number");
            *static_cast<double*>(address) = value.get<double>();
            return true;
        case FieldKind::String:
            if (!value.is_string()) return mismatch("text");
            *static_cast<std::string*>(address) = value.get<std::string>();
            return true;
        case FieldKind::Vector2:
            if (!Floats(value, 2, 2, f, n)) return mismatch("[x, y]");
            *static_cast<Vector2*>(address) = {f[0], f[1]};
            return true;
        case FieldKind::Vector3:
            if (!Floats(value, 3, 3, f, n)) return mismatch("[x, y, z]");
            *static_cast<Vector3*>(address) = {f[0], f[1], f[2]};
            return true;
        case FieldKind::Vector4:
            if (!Floats(value, 4, 4, f, n)) return mismatch("[x, y, z, w]");
            *static_cast<Vector4*>(address) = {f[0], f[1], f[2], f[3]};
            return true;
        case FieldKind::Quaternion:
            // The element count picks the meaning: three numbers are Euler angles, four are
            // quaternion components, which are normalized. Write puts out four, so a saved
            // rotation reads back through the second branch.
            if (!Floats(value, 3, 4, f, n))
                return mismatch("Euler angles [x, y, z] or a quaternion [x, y, z, w]");
            *static_cast<Quaternion*>(address) = n == 3 ? Quaternion::Euler(f[0], f[1], f[2])
                                                        : Quaternion{f[0], f[1], f[2], f[3]}.normalized();
            return true;
        case FieldKind::Color:
            if (value.is_string()) {
                // Parsed into a local, so a malformed hex string leaves the field as it was.
                Color c;
                if (!Color::FromHex(value.get<std::string>(), c))
                    return mismatch("\"#RRGGBB\" or \"#RRGGBBAA\"");
                *static_cast<Color*>(address) = c;
                return true;
            }
            // Three numbers leave alpha out, and it becomes 1: [1, 0, 0] is read as opaque red.
            if (!Floats(value, 3, 4, f, n)) return mismatch("[r, g, b, a] or \"#RRGGBB\"");
            *static_cast<Color*>(address) = {f[0], f[1], f[2], n == 4 ? f[3] : 1.0f};
            return true;
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            // Null queues nothing and writes nothing, so the reference keeps the value it already
            // had.
            if (value.is_null()) return true;
            if (!value.is_string()) return mismatch("a path such as \"/Canvas/Hud:Text\"");
            if (!refs) {
                error = "references cannot be set here";
                return false;
            }
            // The entry keeps raw pointers to the field description and to the memory, not copies.
            // Both must still be valid when the queue is worked off.
            refs->push_back({&field, address, value.get<std::string>(), where, scope});
            return true;
        case FieldKind::Asset:
            // Null is passed on as an empty name, so the field's own `assignAsset` decides how to
            // clear it.
            if (value.is_null()) return field.assignAsset(address, "", error);
            if (!value.is_string()) return mismatch("an asset name");
            if (!field.assignAsset(address, value.get<std::string>(), error)) {
                error = field.assetKind + " " + error;
                return false;
            }
            return true;
        case FieldKind::Struct: {
            if (!value.is_object()) return mismatch("an object");
            std::vector<std::string> errors;
            // Nested structs are read strictly even when the outer ReadObject was lenient, so an
            // unknown member inside a struct is an error at any depth.
            ReadObject(*field.structType, address, value, true, errors, refs, where, scope);
            if (!errors.empty()) {
                // Errors come back with the full path; keep only what follows this field's path.
                for (std::size_t i = 0; i < errors.size(); ++i) {
                    // With `where` "Wave.boss", the error "Wave.boss.hp: expected a whole number,
                    // got text" shrinks to ".hp: expected a whole number, got text". The caller's
                    // Joined then puts "Wave.boss" back in front, so the path appears once.
                    std::string rel =
                        errors[i].rfind(where, 0) == 0 ? errors[i].substr(where.size()) : errors[i];
                    error += (i ? "; " : "") + rel;
                }
                return false;
            }
            return true;
        }
        case FieldKind::List: {
            if (!value.is_array()) return mismatch("a list");
            // The list takes its final size before any element address is taken, because queued
            // references inside the elements hold on to those addresses.
            field.listResize(address, value.size());
            for (std::size_t i = 0; i < value.size(); ++i) {
                std::string e;
                // Elements get the indexed path, so that a struct element can strip exactly this
                // prefix from its errors and leave only its own part.
                std::string w = where + "[" + std::to_string(i) + "]";
                if (!Read(*field.element, field.listAt(address, i), value[i], e, refs, w, scope)) {
                    // Only the index is added here, since the caller adds the path before it.
                    // Reading stops at the first bad element, unlike a struct, which gathers the
                    // errors of all its members.
                    error = "[" + std::to_string(i) + "]" + Joined(e);
                    return false;
                }
            }
            return true;
        }
    }
    // Every case above returns, so only a kind without a case gets here.
    error = "unsupported field";
    return false;
}

// Walks the members of the JSON object, not the fields of the type, so a field that the JSON does
// not mention keeps its value. One bad member does not stop the rest, which lets a single pass
// report every problem.
void FieldJson::ReadObject(const TypeInfo& type, void* record, const json& object, bool strict,
                           std::vector<std::string>& errors, std::vector<PendingRef>* refs,
                           const std::string& where, GameObject* scope,
                           const std::vector<std::string>& skipMembers) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        bool skip = false;
        for (auto& s : skipMembers)
            skip = skip || s == key;
        // Skipped before the lookup, so strict mode does not complain about a skipped name that is
        // no field.
        if (skip) continue;
        const FieldInfo* field = type.FindField(key);
        std::string w = where + "." + key;
        if (!field) {
            if (strict)
                errors.push_back(w + ": no such field on " + (type.name.empty() ? "this record" : type.name));
            continue;
        }
        // Fresh for each member, as Read's struct case appends to the text it is given.
        std::string e;
        if (!Read(*field, field->address(record), it.value(), e, refs, w, scope))
            errors.push_back(w + Joined(e));
    }
}

json FieldJson::Write(const FieldInfo& field, const void* address) {
    switch (field.kind) {
        case FieldKind::Bool:
            return *static_cast<const bool*>(address);
        case FieldKind::Int:
            return *static_cast<const int*>(address);
        case FieldKind::Float:
            return FloatJson(*static_cast<const float*>(address));
        case FieldKind::Double:
            return *static_cast<const double*>(address);
        case FieldKind::String:
            return *static_cast<const std::string*>(address);
        case FieldKind::Vector2: {
            auto& v = *static_cast<const Vector2*>(address);
            return VecJson({v.x, v.y});
        }
        case FieldKind::Vector3: {
            auto& v = *static_cast<const Vector3*>(address);
            return VecJson({v.x, v.y, v.z});
        }
        case FieldKind::Vector4: {
            auto& v = *static_cast<const Vector4*>(address);
            return VecJson({v.x, v.y, v.z, v.w});
        }
        case FieldKind::Quaternion: {
            auto& q = *static_cast<const Quaternion*>(address);
            return VecJson({q.x, q.y, q.z, q.w});
        }
        case FieldKind::Color: {
            auto& c = *static_cast<const Color*>(address);
            return VecJson({c.r, c.g, c.b, c.a});
        }
        // Written as the target's path, or null when the Ref no longer yields an object.
        case FieldKind::ObjectRef: {
            GameObject* go = static_cast<const Ref<GameObject>*>(address)->get();
            return go ? json(go->Path()) : json(nullptr);
        }
        case FieldKind::ComponentRef: {
            Component* c = field.readComponent(address);
            // The "path:Type" form, such as "/Canvas/Hud:Text", is the one ToValue takes apart
            // again.
            return c ? json(c->gameObject()->Path() + ":" + c->TypeName()) : json(nullptr);
        }
        case FieldKind::Asset: {
            std::string name = field.assetName(address);
            return name.empty() ? json(nullptr) : json(name);
        }
        case FieldKind::Struct:
            return WriteObject(*field.structType, address);
        case FieldKind::List: {
            json a = json::array();
            // `listAt` takes a mutable address, but the elements are only read here.
            void* mutableAddr = const_cast<void*>(address);
            std::size_t n = field.listSize(address);
            for (std::size_t i = 0; i < n; ++i)
                a.push_back(Write(*field.element, field.listAt(mutableAddr, i)));
            return a;
        }
    }
    return nullptr;
}

json FieldJson::WriteObject(const TypeInfo& type, const void* record) {
    // The library's object sorts its keys by name, so the declaration order of the fields is lost
    // here. The struct case of AppendCompact keeps it.
    json o = json::object();
    for (auto& f : type.fields)
        o[f.name] = Write(f, f.address(const_cast<void*>(record)));
    return o;
}

// Writes the common kinds straight into `out` without building a JSON tree. A struct with hp 10
// and speed 0.24f becomes {"hp":10,"speed":0.24}, with no spaces and with members in the order of
// `fields`.
void FieldJson::AppendCompact(std::string& out, const FieldInfo& field, const void* address) {
    switch (field.kind) {
        case FieldKind::Bool:
            out += *static_cast<const bool*>(address) ? "true" : "false";
            return;
        case FieldKind::Int:
            out += std::to_string(*static_cast<const int*>(address));
            return;
        case FieldKind::Float:
            out += FloatText(*static_cast<const float*>(address));
            return;
        case FieldKind::String:
            AppendString(out, *static_cast<const std::string*>(address));
            return;
        case FieldKind::Struct: {
            out += '{';
            bool first = true;
            for (auto& f : field.structType->fields) {
                if (!first) out += ',';
                first = false;
                AppendString(out, f.name);
                out += ':';
                AppendCompact(out, f, f.address(const_cast<void*>(address)));
            }
            out += '}';
            return;
        }
        case FieldKind::List: {
            out += '[';
            std::size_t n = field.listSize(address);
            for (std::size_t i = 0; i < n; ++i) {
                if (i) out += ',';
                AppendCompact(out, *field.element, field.listAt(const_cast<void*>(address), i));
            }
            out += ']';
            return;
        }
        default: {
            // Vectors and the rest: their JSON form, with floats already in shortest text.
            out += Write(field, address).dump();
            return;
        }
    }
}

// Borrows Read's checks by giving it a bare FieldInfo and a local as the target. That works only
// for kinds where Read looks at nothing but `kind`; structs, lists and assets need further members
// of the field and are refused at the end. `out` is set only on success, and the error text is
// dropped.
bool FieldJson::ToValue(FieldKind kind, const json& j, Value& out) {
    FieldInfo f;
    f.kind = kind;
    std::string error;
    switch (kind) {
        case FieldKind::Bool: {
            bool b = false;
            if (!Read(f, &b, j, error, nullptr, "", nullptr)) return false;
            out = b;
            return true;
        }
        case FieldKind::Int: {
            int i = 0;
            // A float without a fraction counts as whole here, although Read would refuse it: 3.0
            // becomes 3, while 2.5 goes on to Read and fails.
            if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
                out = static_cast<int>(j.get<double>());
                return true;
            }
            if (!Read(f, &i, j, error, nullptr, "", nullptr)) return false;
            out = i;
            return true;
        }
        case FieldKind::Float: {
            float x = 0;
            if (!Read(f, &x, j, error, nullptr, "", nullptr)) return false;
            out = x;
            return true;
        }
        case FieldKind::Double: {
            double x = 0;
            if (!Read(f, &x, j, error, nullptr, "", nullptr)) return false;
            out = x;
            return true;
        }
        case FieldKind::String:
            if (!j.is_string()) return false;
            out = j.get<std::string>();
            return true;
        case FieldKind::Vector2: {
            Vector2 v;
            if (!Read(f, &v, j, error, nullptr, "", nullptr)) return false;
            out = v;
            return true;
        }
        case FieldKind::Vector3: {
            Vector3 v;
            if (!Read(f, &v, j, error, nullptr, "", nullptr)) return false;
            out = v;
            return true;
        }
        case FieldKind::Quaternion: {
            Quaternion q;
            if (!Read(f, &q, j, error, nullptr, "", nullptr)) return false;
            out = q;
            return true;
        }
        case FieldKind::Color: {
            Color c;
            if (!Read(f, &c, j, error, nullptr, "", nullptr)) return false;
            out = c;
            return true;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: {
            // Null is a valid argument and becomes a default ObjectId, whereas a path that finds
            // nothing makes the conversion fail.
            if (j.is_null()) {
                out = ObjectId{};
                return true;
            }
            if (!j.is_string()) return false;
            std::string path = j.get<std::string>();
            std::string type;
            // "/Canvas/Hud:Text" splits at the first colon into the path "/Canvas/Hud" and the
            // type "Text".
            if (auto colon = path.find(':'); colon != std::string::npos) {
                type = path.substr(colon + 1);
                path = path.substr(0, colon);
            }
            // Resolved immediately through GameObject::Find, so the target must exist and be
            // active at the time of the call.
            GameObject* go = GameObject::Find(path);
            if (!go) return false;
            // An object reference with a type after the colon falls through and yields the id of
            // that component instead of the object's.
            if (kind == FieldKind::ObjectRef && type.empty()) {
                out = go->id();
                return true;
            }
            // Without a type, a component reference means the first component on the object; an
            // object that has none makes the conversion fail.
            Component* c = type.empty()
                               ? (go->components().empty() ? nullptr : go->components().front().get())
                               : go->GetComponentByName(type);
            if (!c) return false;
            out = c->id();
            return true;
        }
        default:
            return false;
    }
}

json FieldJson::FromValue(const Value& v) {
    // The lambda names its return type because its branches return different types, which all have
    // to become json.
    return std::visit(
        [](auto&& x) -> json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, float>) {
                return FloatJson(x);
            } else if constexpr (std::is_same_v<T, Vector2>) {
                return VecJson({x.x, x.y});
            } else if constexpr (std::is_same_v<T, Vector3>) {
                return VecJson({x.x, x.y, x.z});
            } else if constexpr (std::is_same_v<T, Quaternion>) {
                return VecJson({x.x, x.y, x.z, x.w});
            } else if constexpr (std::is_same_v<T, Color>) {
                return VecJson({x.r, x.g, x.b, x.a});
            } else if constexpr (std::is_same_v<T, ObjectId>) {
                // An id is written as a path like those of Write. If the lookup gives null, both
                // casts give null as well and the result is JSON null.
                Object* o = LookupObject(x);
                if (auto* go = dynamic_cast<GameObject*>(o)) return go->Path();
                if (auto* c = dynamic_cast<Component*>(o))
                    return c->gameObject()->Path() + ":" + c->TypeName();
                return nullptr;
            } else {
                return x;
            }
        },
        v);
}

}  // namespace pb
