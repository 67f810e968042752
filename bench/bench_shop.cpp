// The upgrade shop's page: made from its template, opened (every row, tab and glow redrawn from
// the save record) and laid out with its draw list built, as on the frame it opens (goal ≤ 2 ms).
// Also a buy on an open page: the record written, the row and glows redrawn.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchRecord.h"
#include "app/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Template.h"
#include "platform/ui/UiSystem.h"
#include "round/Money.h"
#include "shop/ShopScript.h"

namespace pb {
namespace {

struct ShopPage {
    std::unique_ptr<Engine> engine;
    std::shared_ptr<const Template> page;

    ShopPage() {
        bench::PrepareRecord();
        GameSetup::RegisterAll();
        engine = std::make_unique<Engine>();
        GameSetup::Attach(*engine);
        GameObject::Create("Money")->AddComponent<Money>();
        page = Assets::Get<Template>("Shop");
        // The glyphs of the page once, as any earlier screen of the game would have.
        Open();
    }
    ShopScript* Open() {
        GameObject* go = SceneLoader::Instantiate(*page);
        go->SetActive(true);
        engine->System<UiSystem>().BuildDrawList();
        return go->GetComponent<ShopScript>();
    }
};

void BM_ShopPageBuiltAndLaidOut(benchmark::State& state) {
    ShopPage shop;
    for (auto _ : state) {
        ShopScript* s = shop.Open();
        benchmark::DoNotOptimize(s);
        state.PauseTiming();
        shop.engine->DestroyImmediate(s->gameObject());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShopPageBuiltAndLaidOut)->Unit(benchmark::kMillisecond);

void BM_ShopBuyOnAnOpenPage(benchmark::State& state) {
    ShopPage shop;
    ShopScript* s = shop.Open();
    for (auto _ : state) {
        state.PauseTiming();
        Entries e = sm::Load();
        e.rfLvl = 0;
        e.MoneyBank = 1000000;
        sm::Save(e);
        state.ResumeTiming();
        s->LevelRateFire();
        shop.engine->System<UiSystem>().BuildDrawList();
    }
}
BENCHMARK(BM_ShopBuyOnAnOpenPage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pb

BENCHMARK_MAIN();
