/*
 * Holds the process-wide table of registered statics, keyed by name. Put fills it, Find and All
 * hand out pointers into it, and ResetAll runs each entry's stored reset.
 */
#include "platform/core/SharedStatics.h"

#include <algorithm>
#include <memory>

namespace pb {

namespace {

// Being a local static, the table exists by the first registration, however early that comes.
// Entries sit behind unique_ptr, so pointers already handed out survive the vector's growth.
std::vector<std::unique_ptr<SharedStatics::Entry>>& Table() {
    static std::vector<std::unique_ptr<SharedStatics::Entry>> table;
    return table;
}

}  // namespace

FieldInfo SharedStatics::Entry::Field() const {
    FieldInfo f;
    f.name = name;
    f.kind = kind;
    void* at = address;
    f.address = [at](void*) { return at; };
    return f;
}

void SharedStatics::Put(const std::string& name, FieldKind kind, void* address, std::function<void()> reset) {
    auto& table = Table();
    auto it = std::find_if(table.begin(), table.end(), [&](const auto& e) { return e->name == name; });
    if (it == table.end()) {
        table.push_back(std::make_unique<Entry>());
        it = table.end() - 1;
    }
    // A repeated name overwrites the entry in place, so earlier pointers to it see the new address
    // and reset.
    Entry& e = **it;
    e.name = name;
    e.kind = kind;
    e.address = address;
    e.reset = std::move(reset);
}

const SharedStatics::Entry* SharedStatics::Find(std::string_view name) {
    for (const auto& e : Table())
        if (e->name == name) return e.get();
    return nullptr;
}

std::vector<const SharedStatics::Entry*> SharedStatics::All() {
    std::vector<const Entry*> out;
    for (const auto& e : Table())
        out.push_back(e.get());
    // Only the copied pointers are sorted; the table keeps its registration order.
    std::sort(out.begin(), out.end(), [](const Entry* a, const Entry* b) { return a->name < b->name; });
    return out;
}

void SharedStatics::ResetAll() {
    for (const auto& e : Table())
        e->reset();
}

}  // namespace pb
