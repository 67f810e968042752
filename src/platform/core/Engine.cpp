/*
 * Drives the frames and holds the state they share: the object table, update list, sequences,
 * systems and destroy queues. Step advances the clock, runs queued starts, then fixed steps,
 * updates, sequences, animation and late updates, and leaves destruction and scene loading to
 * EndOfFrame. Hooks may create, disable or destroy things while a pass runs, so passes work over a
 * size or copy taken at their start, queues hold ids that Lookup checks, and update list entries
 * are blanked instead of erased.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/SharedStatics.h"

namespace pb {

namespace {
Engine* g_current = nullptr;
// Generations come from one counter for the whole process, so a handle kept from an engine that
// is gone (a static, a test's leftover) can never match an object of a later engine.
std::uint32_t g_nextGeneration = 1;
std::uint32_t NextGeneration() {
    // Zero is skipped when the counter wraps, because Unregister marks a free slot with it.
    if (g_nextGeneration == 0) g_nextGeneration = 1;
    return g_nextGeneration++;
}
}  // namespace

Engine::Engine(EngineOptions options) : options_(options), rng_(options.seed) {
    // Engines nest like a stack: the destructor makes the previous one current again, so they must
    // be destroyed in reverse order of creation.
    previous_ = g_current;
    g_current = this;
}

Engine::~Engine() {
    // Objects go first (their OnDestroy may still talk to systems), then the systems.
    auto roots = roots_;
    // Walks a copy, since DestroyTree takes each root out of roots_.
    for (GameObject* root : roots)
        DestroyTree(root);
    destroyQueue_.clear();
    for (auto& s : sequences_)
        if (s->handle) s->handle.destroy();
    sequences_.clear();
    systems_.clear();
    g_current = previous_;
}

Engine* Engine::Current() {
    return g_current;
}

// --- Object table -------------------------------------------------------------------------

void Engine::Register(Object* object) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    // A reused slot gets a new generation, which cuts off old ids: if slot 3 was freed at
    // generation 7 and refilled at 12, Lookup of {3, 7} gives nullptr.
    slots_[index].generation = NextGeneration();
    slots_[index].object = object;
    object->id_ = {index, slots_[index].generation};
    ++liveObjects_;
}

void Engine::Unregister(Object* object) {
    ObjectId id = object->id_;
    // An object that is not in the table is ignored, so a second call does no harm.
    if (id.empty() || id.index >= slots_.size() || slots_[id.index].object != object) return;
    Slot& slot = slots_[id.index];
    slot.object = nullptr;
    slot.generation = 0;
    freeSlots_.push_back(id.index);
    --liveObjects_;
    object->id_ = {};
}

Object* Engine::Lookup(ObjectId id) const {
    if (id.empty() || id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

GameObject* Engine::NewGameObject(std::string name) {
    auto* go = new GameObject(std::move(name));
    ++objectsMade_;
    AddRoot(go);
    // A root has no parent to inherit from, so its parent state counts as active.
    go->UpdateActiveState(true);
    return go;
}

void Engine::AddRoot(GameObject* go) {
    if (go->isRoot_) return;
    go->isRoot_ = true;
    roots_.push_back(go);
}

void Engine::RemoveRoot(GameObject* go) {
    if (!go->isRoot_) return;
    go->isRoot_ = false;
    roots_.erase(std::remove(roots_.begin(), roots_.end(), go), roots_.end());
}

void Engine::ForEachObject(const std::function<bool(GameObject&)>& visit) const {
    // Roots and children are pushed in reverse so that the first is popped first: with roots A and
    // B, and C and D under A, the visit order is A, C, D, B. The stack holds plain pointers, so
    // `visit` must not free objects.
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (!visit(*go)) return;
        auto& kids = go->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back(&(*it)->gameObject());
    }
}

// --- Destruction --------------------------------------------------------------------------

void Engine::Destroy(Object* object, float delay) {
    if (!object) return;
    if (delay > 0) {
        // destroying_ stays false while the delay runs, so a plain Destroy can still come first;
        // the id then finds nothing when the time is up.
        timedDestroys_.push_back({object->id(), clock_.time + delay});
        return;
    }
    if (object->destroying_) return;
    object->destroying_ = true;
    destroyQueue_.push_back(object->id());
}

void Engine::DestroyImmediate(Object* object) {
    if (object) DestroyNow(object);
}

void Engine::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyTree(go);
        return;
    }
    auto* c = dynamic_cast<Component*>(object);
    if (!c || c->destroyed_) return;
    // The hooks run while the component is still in its owner's list. They may change that list,
    // so the position is looked up only afterwards; erasing the entry frees the component.
    Retire(*c);
    auto& list = c->owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void Engine::Retire(Component& c) {
    if (c.live_) {
        c.live_ = false;
        LeaveUpdateList(&c);
        c.OnDisable();
    }
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        b->CancelInvoke();
        b->StopAllSequences();
    }
    // A component that never woke gets no OnDestroy, so the two hooks stay paired.
    if (c.awoken_) c.OnDestroy();
    c.destroyed_ = true;
}

void Engine::DestroyTree(GameObject* go) {
    // Deactivate first (OnDisable, sequences stop), then OnDestroy parent-first, then free.
    // The tree as it stands now: a hook below may move part of it out (OnDisable of a rider
    // stepping off its lift), and that part still goes.
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        subtree.push_back(g);
        auto& kids = g->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back(&(*it)->gameObject());
    }
    // Hooks may free parts of the tree, so each object is reached through a Ref and checked before
    // use.
    std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());
    // Marked before any hook runs, so a Destroy call from a hook on part of this tree queues
    // nothing.
    for (GameObject* g : subtree)
        g->destroying_ = true;
    Transform* p = go->transform().parent();
    go->UpdateActiveState(p ? p->gameObject().activeInHierarchy() : true);
    for (auto& ref : refs) {
        GameObject* g = ref.get();
        if (!g) continue;
        std::vector<Ref<Component>> comps;
        for (auto& c : g->components_)
            comps.emplace_back(c.get());
        for (auto& cref : comps)
            if (Component* c = cref.get(); c && !c->destroyed_) Retire(*c);
    }
    // Free children before parents; hooks above may have re-parented some, so walk again.
    std::function<void(GameObject*)> free = [&](GameObject* g) {
        // A copy, because each freed child detaches itself from this list.
        auto kids = g->transform().children();
        for (Transform* k : kids)
            free(&k->gameObject());
        g->transform().DetachFromParent();
        RemoveRoot(g);
        delete g;
    };
    free(go);
    // Frees what the hooks moved out of the tree; objects already freed above come back null.
    for (auto& ref : refs)
        if (GameObject* g = ref.get()) free(g);
}

// --- Update lists ---------------------------------------------------------------------------

void Engine::EnterUpdateList(Component* c) {
    if (c->inUpdateList_ || !c->hasFrameHooks) return;
    c->inUpdateList_ = true;
    // The remembered index lets LeaveUpdateList blank the entry without a search.
    c->updateSlot_ = updateList_.size();
    updateList_.push_back(c);
}

void Engine::LeaveUpdateList(Component* c) {
    if (!c->inUpdateList_) return;
    c->inUpdateList_ = false;
    // Erasing here would shift entries under a running RunPass and make other updateSlot_ values
    // wrong; EndOfFrame closes the holes later.
    updateList_[c->updateSlot_] = nullptr;
    ++updateListHoles_;
}

void Engine::QueueStart(Component* c) {
    startQueue_.push_back(c->id());
}

void Engine::RunStarts() {
    if (startQueue_.empty()) return;
    // Taking the queue first means a component enabled by another's Start is started next frame,
    // not in this loop.
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (ObjectId id : queue) {
        auto* c = static_cast<Component*>(Lookup(id));
        // The queue can hold a component twice, or one since disabled. A disabled one is skipped
        // with started_ still false, so Refresh queues it again when it comes back on.
        if (!c || !c->live_ || c->started_) continue;
        c->started_ = true;
        c->Start();
    }
}

void Engine::RunPass(void (Component::*hook)()) {
    // Components added by a hook lie beyond n and wait for a later pass. Indexing stays valid even
    // if the list reallocates.
    const std::size_t n = updateList_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        if (c && c->started_ && c->live_) (c->*hook)();
    }
}

// --- Sequences ------------------------------------------------------------------------------

SequenceHandle Engine::StartSequence(Behaviour& owner, Sequence sequence) {
    if (!sequence.valid() || !owner.gameObject() || !owner.gameObject()->activeInHierarchy() ||
        owner.destroyed_)
        return {};
    auto state = std::make_unique<SequenceState>();
    SequenceState* s = state.get();
    s->handle = sequence.Release();
    s->owner = &owner;
    s->id = nextSequenceId_++;
    s->handle.promise().state = s;
    owner.sequences_.push_back(s);
    sequences_.push_back(std::move(state));
    const std::uint64_t id = s->id;
    // The body runs at once up to its first wait, so the sequence may already be finished when the
    // caller gets the handle.
    Resume(*s);
    return {id};
}

SequenceState* Engine::FindSequence(std::uint64_t id) const {
    for (auto& s : sequences_)
        if (s->id == id) return s.get();
    return nullptr;
}

void Engine::StopSequence(SequenceState* s) {
    if (!s || s->finished) return;
    s->finished = true;
    if (s->owner) {
        auto& list = s->owner->sequences_;
        list.erase(std::remove(list.begin(), list.end(), s), list.end());
        s->owner = nullptr;
    }
    // A coroutine frame cannot be destroyed while it executes. A sequence that stops itself is
    // only marked here, and Resume frees the frame once control returns.
    if (!s->running && s->handle) {
        s->handle.destroy();
        s->handle = {};
    }
}

void Engine::Resume(SequenceState& s) {
    if (s.finished || !s.handle) return;
    s.running = true;
    // The old wait is cleared before the body sets a new one; if it sets none, None makes the
    // sequence ready on the next frame.
    s.wait = SequenceWait::None;
    s.predicate = nullptr;
    s.handle.resume();
    s.running = false;
    if (s.finished) {
        // Stopped while it ran: the bookkeeping is done, only the frame is left to free.
        if (s.handle) {
            s.handle.destroy();
            s.handle = {};
        }
    } else if (s.handle.done()) {
        StopSequence(&s);
    }
}

void Engine::ResumeSequences() {
    // Sequences started during this loop are appended beyond n and wait for the next frame.
    // Nothing is removed until the sweep at the end, so the indexes hold.
    const std::size_t n = sequences_.size();
    for (std::size_t i = 0; i < n; ++i) {
        SequenceState* s = sequences_[i].get();
        if (s->finished || s->running || s->suspendedFrame == clock_.frameCount) continue;
        bool ready = false;
        switch (s->wait) {
            case SequenceWait::None:
            case SequenceWait::NextFrame:
                ready = true;
                break;
            case SequenceWait::Scaled:
                // The slack absorbs rounding in the summed clock: a wait until 2.0 is over at
                // 1.9999999995.
                ready = clock_.time + 1e-9 >= s->until;
                break;
            case SequenceWait::Realtime:
                ready = clock_.unscaledTime + 1e-9 >= s->until;
                break;
            case SequenceWait::Until:
                ready = !s->predicate || s->predicate();
                break;
            case SequenceWait::Child: {
                SequenceState* child = FindSequence(s->child);
                // A swept child is no longer found and counts as finished. One that ends later in
                // this same pass is noticed next frame.
                ready = !child || child->finished;
                break;
            }
        }
        // Checked again because the predicate may have stopped its own sequence.
        if (ready && !s->finished) Resume(*s);
    }
    std::erase_if(sequences_,
                  [](const std::unique_ptr<SequenceState>& s) { return s->finished && !s->running; });
}

// --- Systems ----------------------------------------------------------------------------------

void Engine::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
    systems_.push_back({type, std::move(system)});
    // A stable sort keeps systems of equal Order in the order they were made.
    std::stable_sort(systems_.begin(), systems_.end(), [](const SystemEntry& a, const SystemEntry& b) {
        return a.system->Order() < b.system->Order();
    });
}

void Engine::RunSystems(SystemPhase phase, float dt) {
    // The pass is fixed when it starts: a system made during it (first used inside another's Run)
    // is sorted into the list at once but runs from the next pass on, and none runs twice.
    std::vector<EngineSystem*> pass;
    pass.reserve(systems_.size());
    for (const SystemEntry& entry : systems_)
        if (entry.system->RunsIn(phase)) pass.push_back(entry.system.get());
    for (EngineSystem* system : pass)
        system->Run(phase, dt);
}

// --- Frame ------------------------------------------------------------------------------------

void Engine::Step(float unscaledSeconds) {
    Clock& c = clock_;
    // Limits the catch-up after a stall: a 0.5 s frame counts as 1/3 s, which at time scale 1 is
    // 16 fixed steps with about 0.013 s carried over.
    c.unscaledDeltaTime = std::clamp(unscaledSeconds, 0.0f, static_cast<float>(Clock::kMaxFrameTime));
    c.deltaTime = c.unscaledDeltaTime * c.timeScale;
    c.time += c.deltaTime;
    c.unscaledTime += c.unscaledDeltaTime;
    ++c.frameCount;

    RunStarts();
    c.fixedAccumulator += c.deltaTime;
    // A microsecond of slack: float frame times (0.02f is a hair under 0.02) must not skip a step.
    while (c.fixedAccumulator + 1e-6 >= Clock::kFixedStep) {
        // The remainder carries over, so at 1/60 s a frame and time scale 1 six frames give five
        // steps, the first frame none.
        c.fixedAccumulator -= Clock::kFixedStep;
        c.fixedTime += Clock::kFixedStep;
        c.inFixedStep = true;
        RunPass(&Component::FixedUpdate);
        RunSystems(SystemPhase::FixedStep, static_cast<float>(Clock::kFixedStep));
        c.inFixedStep = false;
    }
    RunSystems(SystemPhase::PreUpdate, c.deltaTime);
    RunPass(&Component::Update);
    ResumeSequences();
    RunSystems(SystemPhase::Animate, c.deltaTime);
    RunPass(&Component::LateUpdate);
    RunSystems(SystemPhase::PostLate, c.deltaTime);
    EndOfFrame();
}

void Engine::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        Step(kHeadlessFrame);
}

void Engine::EndOfFrame() {
    if (!timedDestroys_.empty()) {
        // Entries not yet due move to the front and the due tail is cut off before it fires.
        // Destroy then queues those objects for the rounds below, in this same frame.
        auto due = std::partition(timedDestroys_.begin(), timedDestroys_.end(),
                                  [&](const TimedDestroy& t) { return t.at > clock_.time + 1e-9; });
        std::vector<TimedDestroy> fire(due, timedDestroys_.end());
        timedDestroys_.erase(due, timedDestroys_.end());
        for (auto& t : fire)
            Destroy(Lookup(t.id));
    }
    // Destruction may destroy more; a bounded number of rounds keeps a runaway loop finite.
    for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
        // Requests made by hooks go into the emptied queue for the next round; what remains after
        // 64 rounds waits for the next frame.
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (ObjectId id : queue)
            if (Object* o = Lookup(id)) DestroyNow(o);
    }
    // Compacts only when holes exceed a quarter of the list: 100 holes trigger it at 300 entries
    // but not at 500. No pass is running here, so entries can move and be renumbered.
    if (updateListHoles_ > 64 && updateListHoles_ * 4 > updateList_.size()) {
        std::erase(updateList_, nullptr);
        for (std::size_t i = 0; i < updateList_.size(); ++i)
            updateList_[i]->updateSlot_ = i;
        updateListHoles_ = 0;
    }
    if (!pendingScene_.empty()) {
        // Moved out before loading, so a request made by the loader itself is kept for the next
        // frame.
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        if (!sceneLoader || !sceneLoader(name)) Log::Error("scene \"" + name + "\" could not be loaded");
    }
}

// --- Scenes -------------------------------------------------------------------------------------

void Engine::RequestSceneLoad(std::string name) {
    // A later request in the same frame replaces the earlier one.
    pendingScene_ = std::move(name);
}

void Engine::ReplaceScene(const std::string& name, const std::vector<GameObject*>& newRoots) {
    // Collected first because DestroyTree changes roots_ during the work.
    std::vector<GameObject*> doomed;
    for (GameObject* root : roots_)
        if (!root->dontDestroyOnLoad_ && std::find(newRoots.begin(), newRoots.end(), root) == newRoots.end())
            doomed.push_back(root);
    std::vector<Ref<GameObject>> refs(doomed.begin(), doomed.end());
    for (auto& ref : refs)
        if (GameObject* g = ref.get()) DestroyTree(g);
    for (auto& entry : systems_)
        entry.system->OnSceneUnloaded();
    // The new scene's objects wake after this: the statics the game shares start over for them.
    SharedStatics::ResetAll();
    // Set last, so OnDisable and OnDestroy of the old objects still read the old scene's name.
    sceneName_ = name;
}

}  // namespace pb
