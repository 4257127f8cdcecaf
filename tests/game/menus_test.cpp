/*
 * Loads menu, shop, hangar and in-level scenes into an engine runtime, plays them frame by frame
 * and checks what is shown, what can be pressed and what ends up in the progress store. Scenes
 * come from JSON built against the shipped prefabs or from lambdas that create the objects
 * directly. The fixtures build on MenusTest, whose helpers open scenes, look objects up by path,
 * tap buttons and call script operations. The progress store is the state shared between scenes:
 * it outlives a scene change within a test, so cases set or wipe their keys before opening the
 * next scene. A scene change asked for by a script takes effect in a frame step, so checks on the
 * current scene come after one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <glm/gtc/quaternion.hpp>

#include "Assets/Scripts/Level/LevelControl.h"
#include "Assets/Scripts/Menus/arakaplanrotate.h"
#include "Assets/Scripts/Menus/arkaplanrotate.h"
#include "Assets/Scripts/Menus/coinscript.h"
#include "Assets/Scripts/Menus/ilkbaslangic.h"
#include "Assets/Scripts/Menus/kayanmenu.h"
#include "Assets/Scripts/Menus/levelkilit.h"
#include "Assets/Scripts/Menus/locksystem1.h"
#include "Assets/Scripts/Menus/menuates.h"
#include "Assets/Scripts/Menus/menuobjedondur.h"
#include "Assets/Scripts/Menus/modaktif.h"
#include "Assets/Scripts/Menus/modaktif2.h"
#include "Assets/Scripts/Menus/panelyoketme.h"
#include "Assets/Scripts/Menus/playgecikme.h"
#include "Assets/Scripts/Menus/seviyebitirme.h"
#include "Assets/Scripts/Menus/zeminkod.h"
#include "Assets/Scripts/Menus/zeminkod2.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Content.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/physics/Body.h"
#include "engine/render/Camera.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiLayout.h"
#include "tests/support/SceneFixture.h"

using engine::GameObject;
using engine::Scene;
using testing_support::SceneFixture;
namespace fs = std::filesystem;

namespace {

// A level controller that only keeps its score, for the buttons that reset it.
class StubLevel : public LevelControl {
public:
    ENGINE_COMPONENT(StubLevel)
    void scored(int) override {}
    void GameOver() override {}
    void won() override {}
};
// Registration lets the JSON level fixture create this component by name; openLevel() then fetches
// it from /GameControl.
REGISTER_BEHAVIOUR(StubLevel);

// The library is created and scanned on the first call and shared by the tests that run later in
// the same process. A failed scan is recorded as a failure of whichever test came first, but the
// library is still returned, so the tests go on with whatever was loaded.
const engine::ContentLibrary& assets() {
    static const std::unique_ptr<engine::ContentLibrary> lib = [] {
        auto l = std::make_unique<engine::ContentLibrary>(engine::defaultAssetsFolder());
        if (auto err = l->scan()) ADD_FAILURE() << *err;
        return l;
    }();
    return *lib;
}

// A file that cannot be opened yields an empty string and raises no failure here, so a wrong path
// shows up only where the text is used.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Paths start from the SHOOTER_SOURCE_DIR macro and not from the working directory, so the tests
// may be launched from elsewhere.
std::string fixture(const std::string& name) {
    return readFile(fs::path(SHOOTER_SOURCE_DIR) / "tests/game/fixtures" / name);
}

// One shop prefab placed on a canvas.
std::string shopScene(const std::string& prefab) {
    // The prefab name is pasted in without escaping, so it must not contain quotes or backslashes.
    // The instance is named Shop whatever the prefab, which is why the shop tests can use
    // /Canvas/Shop for all three shops.
    return R"({"objects": [{"name": "Canvas", "components": {"Canvas": {}}, "children": [{"prefab": ")" + prefab +
           R"(", "name": "Shop"}]}]})";
}

// GoogleTest constructs a new fixture object for each TEST_F, so fx and its runtime start anew in
// each test, while several scenes opened inside one test share them.
struct MenusTest : ::testing::Test {
    SceneFixture fx;

    engine::ProgressStore& store() { return fx.rt().store(); }
    const std::string& current() { return fx.rt().scenes().currentName(); }

    // Makes `name` loadable, built from content text against the shipped templates.
    void addScene(const std::string& name, std::string json) {
        // The catalog keeps this builder and runs it when the scene is loaded, after addScene()
        // has returned, so the lambda owns its copies of the name and the text. It leaves the text
        // unchanged, which lets the same scene be loaded again, as a restart does.
        fx.rt().scenes().catalog().add(name, [name, json = std::move(json)](Scene& s) {
            return engine::ContentLibrary::buildFromText(json, name + ".json", s, &assets());
        });
    }
    // Gives navigation tests a destination: they check just the name of the scene that was
    // reached, so it needs no objects.
    void addEmpty(const std::string& name) { fx.add(name, [](Scene&) {}); }
    // The assertion leaves this helper alone, not the calling test, which carries on after a
    // failed load. The error is read only when the comparison fails, which is when there is one to
    // read.
    void open(const std::string& name) {
        auto err = fx.app.loadScene(name);
        ASSERT_EQ(err, std::nullopt) << *err;
    }
    // Tests call this repeatedly with different prefabs under the one name "shop", so it relies on
    // a later registration taking the place of the earlier one.
    void openShop(const std::string& prefab) {
        addScene("shop", shopScene(prefab));
        open("shop");
    }

    // Throws instead of asserting, because a function that returns a value cannot use ASSERT.
    // GoogleTest turns the exception into a failure of the running test, so callers may use the
    // reference without a null check. The scene owns the object: the reference must not be kept
    // across a scene change.
    GameObject& at(const std::string& path) {
        GameObject* o = fx.scene().findPath(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    // Follows the same rule as at(): a missing component throws, and the reference lasts no longer
    // than the scene that holds it.
    template <class T>
    T& get(const std::string& path) {
        T* c = at(path).getComponent<T>();
        if (!c) throw std::runtime_error("no component at " + path);
        return *c;
    }
    // Looks at the whole chain of parents, so an active object inside a hidden panel counts as not
    // shown. The path has to exist even when the object is hidden, otherwise at() throws.
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    const std::string& text(const std::string& path) { return get<engine::Label>(path).text; }
    // Reads the interactable flag and nothing else. A hidden button can be usable, and the shop
    // tests check just that for Pick buttons before a purchase.
    bool usable(const std::string& path) { return get<engine::Button>(path).interactable; }

    // A finger taps the button where it is drawn: down in one frame, up in the next.
    void press(const std::string& path) {
        // The layout is computed again for each press, because opening a panel changes what is on
        // screen. Both lookups below return pointers into this list, so it must stay alive until
        // they have been compared.
        auto elements = engine::layoutUi(fx.scene(), fx.rt().screenSize);
        const engine::UiElement* e = engine::findElement(elements, &get<engine::Button>(path));
        ASSERT_NE(e, nullptr) << path << " is not on screen";
        const glm::vec2 p = e->rect.center();
        // The element that receives a touch at the button's centre must be the button itself. Each
        // press therefore also checks that no darkening or panel lies over the button there.
        ASSERT_EQ(engine::hitTest(elements, p), e) << path << " is covered";
        // The click completes when the finger lifts, so a press costs two frames. The second step
        // also carries out a scene load that the click asked for, which is why tests can check
        // current() right after a press.
        fx.rt().input().touchEvent(0, engine::TouchPhase::Began, p);
        fx.step();
        fx.rt().input().touchEvent(0, engine::TouchPhase::Ended, p);
        fx.step();
    }
    // Calls a declared operation of the first behaviour on `path` that has it.
    void call(const std::string& path, const std::string& op, engine::OpArg arg = {}) {
        // Runs the operation directly, with no touch, no frame step and no check that a button is
        // shown or usable. That lets a test look at the state between the operation and the
        // script's next update, but a requested scene load still needs a step afterwards.
        // Components that are not behaviours make the cast return null and are passed over.
        for (auto& c : at(path).components()) {
            engine::Operation storage;
            auto* b = dynamic_cast<engine::Behaviour*>(c.get());
            if (b && engine::findOperation(*b, op, storage)) {
                storage.call(*b, arg);
                return;
            }
        }
        FAIL() << "no operation " << op << " on " << path;
    }
    // Returns one entry for each line, and an empty list when the file cannot be opened.
    std::vector<std::string> logLines(const fs::path& file) {
        std::vector<std::string> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
};

// ------------------------------------------------------------------------------------------
// The three shops, described by what a player sees; the tables come from the price list.

struct ShopRow {
    const char* row;  // object of the row in the shop
    // The balance from which Buy becomes usable, and the amount a purchase takes off it.
    int price;
    // Store key that becomes 1 when the item is bought.
    const char* flag;
    // Store key of the current choice: hangioyuncu for fighters, hangiupgrade for upgrades. The
    // secret shop has rows of both kinds.
    const char* key;
    // Value written under key when the item becomes the choice. Codes start at 2 here because 1
    // stands for the free entry, Starter or None.
    int code;
    // Operation on the shop's root object that buys the row. call() looks it up by this exact
    // spelling, so rockedbuton has to stay as it is beside the flag rocketal.
    const char* buyOp;
};
struct ShopCase {
    const char* prefab;
    std::vector<ShopRow> rows;
    // True where a balance that covers the price makes Pick usable before anything is bought,
    // although the button stays hidden.
    bool balanceOpensPick;
    // True where the purchase itself shows Pick; where false, Pick appears in the shop's next
    // update, once the flag is read back.
    bool pickShownAtPurchase;
};

// Codes of one kind run on from shop to shop: fighters are 2 to 6 in the fighter shop and 7 to 9
// in the secret one. Upgrades skip 5, which belongs to BlueGun, an entry with no price row of its
// own in this table.
const std::vector<ShopCase>& shops() {
    static const std::vector<ShopCase> all = {
        {"ShopFighter",
         {{"Sparrow", 200, "sparrowal", "hangioyuncu", 2, "sparrowbuton"},
          {"Seahawk", 350, "seahawkal", "hangioyuncu", 3, "seahawkbuton"},
          {"Rocket", 400, "rocketal", "hangioyuncu", 4, "rockedbuton"},
          {"Promethus", 500, "promethusal", "hangioyuncu", 5, "promethusbuton"},
          {"Nighthawk", 1000, "nighthawkal", "hangioyuncu", 6, "nighthawkbuton"}},
         true, true},
        {"ShopUpgrade",
         {{"Particle", 250, "particleal", "hangiupgrade", 2, "particlebuton"},
          {"Rx2", 300, "rx2al", "hangiupgrade", 3, "rx2buton"},
          {"Rx3", 400, "rx3al", "hangiupgrade", 4, "rx3buton"}},
         true, false},
        {"ShopSecret",
         {{"SfcRex", 2000, "sfcal", "hangioyuncu", 7, "sfcrexbuton"},
          {"RedBee", 3000, "redbeeal", "hangioyuncu", 8, "redbeebuton"},
          {"Ragnorak", 5000, "ragnorakal", "hangioyuncu", 9, "ragnorakbuton"},
          {"Bomber", 1500, "bomberal", "hangiupgrade", 6, "bomberbuton"},
          {"Minex", 2500, "minexal", "hangiupgrade", 7, "minexbuton"},
          {"Electron", 3500, "electronal", "hangiupgrade", 8, "electronbuton"},
          {"NWind", 4000, "nwindal", "hangiupgrade", 9, "nwindbuton"}},
         false, false},
    };
    return all;
}

// Tries each price from both sides. In the fighter shop, a balance of 349 must leave Seahawk
// closed with "Unlock to 349/350" while Sparrow at 200 is already open, and 350 must open Seahawk
// and clear its text.
TEST_F(MenusTest, EveryShopRowOpensExactlyAtItsPrice) {
    for (const ShopCase& shop : shops()) {
        SCOPED_TRACE(shop.prefab);
        openShop(shop.prefab);
        // Starts again at 0 for each shop, since opening one creates new buttons. In the two shops
        // where the balance opens Pick the prices rise from row to row, so this equals the current
        // balance; it would start to matter if a cheaper row were listed after a dearer one.
        int highest = 0;  // a pick button once switched on stays on
        for (const ShopRow& item : shop.rows) {
            for (int balance : {item.price - 1, item.price}) {
                highest = std::max(highest, balance);
                // Has to come before the first step in a newly opened shop. The store still holds
                // the last balance of the previous shop, 1000 after the fighter shop, and a frame
                // run with that would open the upgrade shop's Pick buttons for good.
                store().setInt("unlock", balance);
                fx.step();
                // Every row answers to the same balance, each against its own price.
                for (const ShopRow& r : shop.rows) {
                    SCOPED_TRACE(std::string(r.row) + " at " + std::to_string(balance));
                    const std::string row = "/Canvas/Shop/" + std::string(r.row);
                    const bool covered = balance >= r.price;
                    EXPECT_EQ(usable(row + "/Buy"), covered);
                    EXPECT_EQ(text(row + "/Progress"),
                              covered ? "" : "Unlock to " + std::to_string(balance) + "/" + std::to_string(r.price));
                    // A price out of reach disables Buy but does not hide it; hiding is left for
                    // items already bought.
                    EXPECT_TRUE(shown(row + "/Buy"));
                    EXPECT_FALSE(shown(row + "/Pick")) << "nothing is bought";
                    EXPECT_EQ(usable(row + "/Pick"), shop.balanceOpensPick && highest >= r.price);
                }
            }
        }
    }
}

struct PurchaseCase {
    const char* prefab;
    const char* row;
    int balance;
    // Balance minus price: Sparrow costs 200, so 350 leaves 150. The other cases hold exactly the
    // price and end at 0.
    int left;
    const char* marker;  // the only marker shown afterwards
};

// Follows a purchase made by touch, from the tap to the end of the announcement, with at least one
// item from each shop.
TEST_F(MenusTest, APressedBuyButtonSpendsThePriceAndMakesTheItemThePick) {
    const PurchaseCase cases[] = {
        {"ShopFighter", "Sparrow", 350, 150, "Sparrow/Marker"},
        {"ShopUpgrade", "Rx3", 400, 0, "Rx3/Marker"},
        {"ShopSecret", "Bomber", 1500, 0, "Bomber/Marker"},
        {"ShopSecret", "Ragnorak", 5000, 0, "Ragnorak/Marker"},
    };
    for (const PurchaseCase& c : cases) {
        SCOPED_TRACE(std::string(c.prefab) + " " + c.row);
        // Without the wipe, flags and choices bought in the previous case would still be stored,
        // and its item could appear as owned or marked.
        store().deleteAll();
        store().setInt("unlock", c.balance);
        openShop(c.prefab);
        const std::string row = "/Canvas/Shop/" + std::string(c.row);
        // The shop makes Buy usable in its update, so one frame has to pass before the tap can
        // have an effect.
        fx.step();
        press(row + "/Buy");  // the purchase happens in the second frame, before the shop's step
        EXPECT_EQ(store().getInt("unlock"), c.left);
        EXPECT_FALSE(shown(row + "/Buy"));
        EXPECT_TRUE(shown(row + "/Pick"));
        EXPECT_TRUE(usable(row + "/Pick"));
        EXPECT_FALSE(shown(row + "/Progress"));
        EXPECT_TRUE(shown("/Canvas/Shop/Announce" + std::string(c.row)));
        EXPECT_TRUE(shown("/Canvas/Shop/Darken"));
        std::vector<std::string> markers;
        // Gathers the visible markers of the whole shop, so a marker left behind on another row
        // fails the comparison as surely as a missing one. Children without a Marker, such as the
        // announcements, are skipped.
        for (GameObject* rowObject : at("/Canvas/Shop").children())
            if (GameObject* m = rowObject->child("Marker"); m && m->activeInHierarchy()) markers.push_back(rowObject->name() + "/Marker");
        EXPECT_EQ(markers, std::vector<std::string>{c.marker});
        // Brackets the life of the announcement: it still stands 2.4 seconds after the press and
        // is gone at 2.6, together with the darkening.
        fx.run(2.4f);
        EXPECT_TRUE(shown("/Canvas/Shop/Darken"));
        fx.run(0.2f);
        EXPECT_FALSE(shown("/Canvas/Shop/Announce" + std::string(c.row)));
        EXPECT_FALSE(shown("/Canvas/Shop/Darken"));
    }
}

// Goes through the whole price table with call() instead of a tap, so that the state right after
// the purchase can be told apart from the state one frame later.
TEST_F(MenusTest, EveryItemIsBoughtUnderItsOwnFlagAndChoice) {
    for (const ShopCase& shop : shops()) {
        for (const ShopRow& item : shop.rows) {
            SCOPED_TRACE(std::string(shop.prefab) + " " + item.row);
            store().deleteAll();
            store().setInt("unlock", item.price);
            openShop(shop.prefab);
            fx.step();
            const std::string row = "/Canvas/Shop/" + std::string(item.row);
            call("/Canvas/Shop", item.buyOp);
            EXPECT_EQ(store().getInt("unlock"), 0);
            EXPECT_EQ(store().getInt(item.flag), 1);
            EXPECT_EQ(store().getInt(item.key), item.code);
            EXPECT_FALSE(shown(row + "/Buy"));
            // No frame has passed since the purchase, so this shows what the buy operation did by
            // itself; the shops differ here.
            EXPECT_EQ(shown(row + "/Pick"), shop.pickShownAtPurchase);
            fx.step();
            EXPECT_TRUE(shown(row + "/Pick")) << "the flag shows it from the next frame";
            EXPECT_TRUE(usable(row + "/Pick"));
            // The balance is 0 by now, so a second purchase must be refused. Without a price check
            // in the operation it would fall below zero.
            call("/Canvas/Shop", item.buyOp);
            EXPECT_EQ(store().getInt("unlock"), 0) << "a purchase the balance does not cover spends nothing";
        }
    }
}

struct MarkerCase {
    const char* prefab;
    const char* key;
    int value;
    std::vector<std::string> shown;  // rows whose marker shows
};

// A code sold in another shop leaves this shop without a marker, while 0, 1 and codes unknown to
// both shops fall back to the free entry. So in the fighter shop 8, which is RedBee in the secret
// shop, marks nothing, but 12 marks Starter.
TEST_F(MenusTest, MarkersShowTheStoredChoiceAndNoneForAnotherShopsItem) {
    const MarkerCase cases[] = {
        {"ShopFighter", "hangioyuncu", 0, {"Starter"}},
        {"ShopFighter", "hangioyuncu", 1, {"Starter"}},
        {"ShopFighter", "hangioyuncu", 2, {"Sparrow"}},
        {"ShopFighter", "hangioyuncu", 6, {"Nighthawk"}},
        {"ShopFighter", "hangioyuncu", 8, {}},
        {"ShopFighter", "hangioyuncu", 12, {"Starter"}},
        {"ShopUpgrade", "hangiupgrade", 0, {"None"}},
        {"ShopUpgrade", "hangiupgrade", 1, {"None"}},
        {"ShopUpgrade", "hangiupgrade", 3, {"Rx2"}},
        {"ShopUpgrade", "hangiupgrade", 9, {}},
        {"ShopSecret", "hangioyuncu", 3, {}},
        {"ShopSecret", "hangioyuncu", 7, {"SfcRex"}},
        {"ShopSecret", "hangioyuncu", 9, {"Ragnorak"}},
        {"ShopSecret", "hangiupgrade", 5, {"BlueGun"}},
        {"ShopSecret", "hangiupgrade", 9, {"NWind"}},
        {"ShopSecret", "hangiupgrade", 4, {}},
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(std::string(c.prefab) + " " + c.key + "=" + std::to_string(c.value));
        store().deleteAll();
        store().setInt(c.key, c.value);
        // The choice is stored before the shop opens, and the step that follows lets the shop draw
        // its markers from it.
        openShop(c.prefab);
        fx.step();
        std::vector<std::string> markers;
        for (GameObject* row : at("/Canvas/Shop").children()) {
            GameObject* m = row->child("Marker");
            // The secret shop marks fighters and upgrades apart; look at the rows of this key only.
            const bool fighterRow = row->name() == "SfcRex" || row->name() == "RedBee" || row->name() == "Ragnorak";
            // Keeps a row when its kind matches the key under test. With hangioyuncu at 7 the
            // three fighter rows are looked at; with hangiupgrade at 5 all the others are. The
            // first two shops hold one kind each and are not filtered.
            if (std::string(c.prefab) == "ShopSecret" && fighterRow != (std::string(c.key) == "hangioyuncu")) continue;
            if (m && m->activeInHierarchy()) markers.push_back(row->name());
        }
        EXPECT_EQ(markers, c.shown);
    }
}

TEST_F(MenusTest, FighterPicksMoveOnlyTheMarkerWhileUpgradePicksStoreTheChoice) {
    // Marks Seahawk as bought, so that its Pick button is available further down.
    store().setInt("seahawkal", 1);
    openShop("ShopFighter");
    fx.step();
    // Play counts add up over the life of the runtime, so the test compares against the count
    // taken before the pick.
    const long long clicks = fx.rt().audio().playCount("click");
    call("/Canvas/Shop", "player3sec");
    EXPECT_TRUE(shown("/Canvas/Shop/Seahawk/Marker"));
    EXPECT_FALSE(shown("/Canvas/Shop/Starter/Marker"));
    EXPECT_EQ(fx.rt().audio().playCount("click"), clicks + 1);
    // The next update redraws the markers from the store. hangioyuncu was never written, so it
    // reads as 0 and the marker goes back to Starter.
    fx.step();
    EXPECT_TRUE(shown("/Canvas/Shop/Starter/Marker")) << "the pick was not stored, so the store wins";
    EXPECT_FALSE(store().hasKey("hangioyuncu"));
    // The pick button itself also stores the fighter, through the ship-selection operation.
    get<engine::Button>("/Canvas/Shop/Seahawk/Pick").click();
    fx.step();
    EXPECT_EQ(store().getInt("hangioyuncu"), 3);
    EXPECT_TRUE(shown("/Canvas/Shop/Seahawk/Marker"));

    // The store is kept on purpose: the fighter choice 3 made above is checked again in the secret
    // shop.
    openShop("ShopUpgrade");
    // Upgrade picks write the code of their row at once: uav1sec stores 3, the code of Rx2, and
    // nonesec stores 1.
    call("/Canvas/Shop", "uav1sec");
    EXPECT_EQ(store().getInt("hangiupgrade"), 3);
    call("/Canvas/Shop", "nonesec");
    fx.step();
    EXPECT_EQ(store().getInt("hangiupgrade"), 1);
    EXPECT_TRUE(shown("/Canvas/Shop/None/Marker"));

    openShop("ShopSecret");
    // updatebuton1 stores 5, which marks BlueGun. gemi2buton stores nothing, so after the step the
    // fighter choice is still 3, a code this shop has no row for, and RedBee loses its marker
    // again.
    call("/Canvas/Shop", "updatebuton1");
    call("/Canvas/Shop", "gemi2buton");
    fx.step();
    EXPECT_EQ(store().getInt("hangiupgrade"), 5);
    EXPECT_TRUE(shown("/Canvas/Shop/BlueGun/Marker"));
    EXPECT_EQ(store().getInt("hangioyuncu"), 3) << "gemi2buton moves the marker only";
    EXPECT_FALSE(shown("/Canvas/Shop/RedBee/Marker"));
}

// ------------------------------------------------------------------------------------------
// The menu

struct MenuTest : MenusTest {
    // Registers the menu without opening it, so that each test can first store the progress the
    // menu is meant to read.
    void SetUp() override { addScene("Menu", fixture("menus_menu.json")); }
    // The extra frame lets the menu's scripts bring buttons, texts and panels in line with the
    // store before anything is checked.
    void openMenu() {
        open("Menu");
        fx.step();
    }
};

// Checks both sides of the price, then buys in the menu left open by the second case. That one
// holds exactly 3000, so the balance ends at 0.
TEST_F(MenuTest, SecretHangarBuyButtonOpensAtThreeThousand) {
    struct Case {
        int balance;
        bool usable;
        const char* progress;
    };
    for (const Case& c : {Case{2999, false, "Unlock to 2999/3000"}, Case{3000, true, ""}}) {
        store().setInt("unlock", c.balance);
        openMenu();
        EXPECT_EQ(usable("/MenuCanvas/SecretBuy"), c.usable) << c.balance;
        EXPECT_EQ(text("/MenuCanvas/SecretProgress"), c.progress);
        // The leading space is part of the label's text, also for a balance of 0.
        EXPECT_EQ(text("/MenuCanvas/Coins"), " " + std::to_string(c.balance));
    }
    press("/MenuCanvas/SecretBuy");
    EXPECT_EQ(store().getInt("unlock"), 0);
    EXPECT_EQ(store().getInt("secretweaponshangar"), 1);
    EXPECT_TRUE(shown("/MenuCanvas/SecretUnlocked"));
    EXPECT_TRUE(shown("/MenuCanvas/SecretDarken"));
    EXPECT_FALSE(shown("/MenuCanvas/SecretBuy"));
    EXPECT_TRUE(shown("/MenuCanvas/SecretOpen"));
    EXPECT_TRUE(usable("/MenuCanvas/SecretOpen"));
    EXPECT_TRUE(shown("/MenuCanvas/SecretCaption"));
    EXPECT_FALSE(shown("/MenuCanvas/SecretProgress"));
    // The unlock message follows the same timing as the shop announcements: still up after 2.4
    // seconds, gone by 2.6.
    fx.run(2.4f);
    EXPECT_TRUE(shown("/MenuCanvas/SecretUnlocked"));
    fx.run(0.2f);
    EXPECT_FALSE(shown("/MenuCanvas/SecretUnlocked"));
    EXPECT_FALSE(shown("/MenuCanvas/SecretDarken"));
}

// Both limits are inclusive: 499 shows no hint, 500 shows Arrow500, and from 1000 on both arrows
// are up. The menu is opened again for each balance because the hints go by the amount present at
// opening.
TEST_F(MenuTest, ArrowHintsFollowTheBalanceTheMenuOpensWith) {
    struct Case {
        int balance;
        bool at1000, at500;
    };
    for (const Case& c : {Case{0, false, false}, Case{499, false, false}, Case{500, false, true}, Case{750, false, true},
                          Case{1000, true, true}}) {
        store().setInt("unlock", c.balance);
        openMenu();
        EXPECT_EQ(shown("/MenuCanvas/Arrow1000"), c.at1000) << c.balance;
        EXPECT_EQ(shown("/MenuCanvas/Arrow500"), c.at500) << c.balance;
    }
    // Uses the menu of the last case, where a balance of 1000 has Arrow500 visible.
    press("/MenuCanvas/Hangar");
    EXPECT_FALSE(shown("/MenuCanvas/Arrow500")) << "pressing the hinted button ends its hint";
}

// Since press() rejects a covered button, each round also shows that the darkening does not lie
// over the panel's Close button and that a closed panel leaves the next opener free.
TEST_F(MenuTest, EveryPanelOpensOverTheDarkeningAndClosesAgain) {
    struct Case {
        const char* opener;
        const char* panel;
        const char* closer;
    };
    const Case cases[] = {
        {"/MenuCanvas/Play", "/MenuCanvas/GameMode", "/MenuCanvas/GameMode/Close"},
        {"/MenuCanvas/Hangar", "/MenuCanvas/FighterShop", "/MenuCanvas/FighterShop/Close"},
        {"/MenuCanvas/Upgrades", "/MenuCanvas/UpgradeShop", "/MenuCanvas/UpgradeShop/Close"},
        {"/MenuCanvas/SettingsButton", "/MenuCanvas/Settings/Panel", "/MenuCanvas/Settings/Panel/Close"},
        {"/MenuCanvas/Info", "/MenuCanvas/InfoPanel", "/MenuCanvas/InfoPanel/Close"},
    };
    openMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        EXPECT_FALSE(shown(c.panel));
        press(c.opener);
        EXPECT_TRUE(shown(c.panel));
        EXPECT_TRUE(shown("/MenuCanvas/Darken"));
        press(c.closer);
        EXPECT_FALSE(shown(c.panel));
        EXPECT_FALSE(shown("/MenuCanvas/Darken"));
    }
    // Panels reached from other panels.
    store().setInt("bossac", 1);
    // Opened anew with bossac already stored, so that the Boss button starts out usable; in the
    // first menu the flag was not set.
    openMenu();
    press("/MenuCanvas/Play");
    press("/MenuCanvas/GameMode/Boss");
    EXPECT_TRUE(shown("/MenuCanvas/BossDifficulty"));
    press("/MenuCanvas/BossDifficulty/Box/Close");
    EXPECT_FALSE(shown("/MenuCanvas/BossDifficulty"));
    press("/MenuCanvas/RateUsButton");
    EXPECT_TRUE(shown("/MenuCanvas/RateUs"));
    press("/MenuCanvas/RateUs/Box/Later");
    EXPECT_FALSE(shown("/MenuCanvas/RateUs"));
    store().setInt("secretweaponshangar", 1);
    // The flag was set while the menu stands, and a single frame is enough for the menu to bring
    // up SecretOpen.
    fx.step();
    press("/MenuCanvas/SecretOpen");
    EXPECT_TRUE(shown("/MenuCanvas/SecretShop"));
    press("/MenuCanvas/SecretShop/Close");
    EXPECT_FALSE(shown("/MenuCanvas/SecretShop"));
}

// Plays one session with the 5000 balance spent across two shops. Seahawk at 350 and Particle at
// 250 leave 4400.
TEST_F(MenuTest, BuyingAndPickingInEachShopOfTheMenu) {
    store().setInt("unlock", 5000);
    openMenu();
    press("/MenuCanvas/Hangar");
    fx.step();  // the shop redraws from the store in the frame after it opens
    press("/MenuCanvas/FighterShop/Seahawk/Buy");
    // Lets the purchase announcement and its darkening run out before the next tap; the shop tests
    // show them gone by 2.6 seconds.
    fx.run(2.6f);
    press("/MenuCanvas/FighterShop/Starter/Pick");
    // The purchase had made Seahawk, code 3, the choice. Picking Starter writes 1 over it, while
    // the bought flag checked at the end stays.
    EXPECT_EQ(store().getInt("hangioyuncu"), 1);
    press("/MenuCanvas/FighterShop/Close");
    press("/MenuCanvas/Upgrades");
    fx.step();
    press("/MenuCanvas/UpgradeShop/Particle/Buy");
    fx.run(2.6f);
    press("/MenuCanvas/UpgradeShop/None/Pick");
    EXPECT_EQ(store().getInt("hangiupgrade"), 1);
    press("/MenuCanvas/UpgradeShop/Close");
    EXPECT_EQ(store().getInt("unlock"), 5000 - 350 - 250);
    EXPECT_EQ(store().getInt("seahawkal"), 1);
    EXPECT_EQ(store().getInt("particleal"), 1);
}

// Covers the round trip from the hangar to a shop and back. The hangar button stores a panel flag
// and the name of its scene, the menu opens the flagged panel and keeps it open, and Resume clears
// the flags and loads the remembered scene.
TEST_F(MenuTest, AShopVisitHoldsItsPanelOpenAndResumeReturnsToTheHangar) {
    addScene("13pre", fixture("menus_pre.json"));
    open("13pre");
    fx.step();
    press("/HangarCanvas/FighterShopButton");
    // Asserted, because the paths used from here on exist in the menu and not in the hangar.
    ASSERT_EQ(current(), "Menu");
    EXPECT_EQ(store().getInt("hangaracma"), 1);
    EXPECT_EQ(store().getInt("mesaj3"), 1);
    EXPECT_EQ(store().getString("sahnehafiza"), "13pre");
    fx.step();
    EXPECT_TRUE(shown("/MenuCanvas/FighterShop"));
    EXPECT_TRUE(shown("/MenuCanvas/Darken"));
    // Resume takes the place of Close during such a visit, so the player leaves through the button
    // that also clears the flags.
    EXPECT_TRUE(shown("/MenuCanvas/FighterShop/Resume"));
    EXPECT_FALSE(shown("/MenuCanvas/FighterShop/Close"));
    EXPECT_FALSE(shown("/MenuCanvas/UpgradeShop"));
    // Hides the panel behind the menu's back; the next update must show it again, because
    // hangaracma is still 1.
    at("/MenuCanvas/FighterShop").setActive(false);
    fx.step();
    EXPECT_TRUE(shown("/MenuCanvas/FighterShop")) << "held open while the flag is set";
    press("/MenuCanvas/FighterShop/Resume");
    EXPECT_EQ(current(), "13pre");
    for (const char* flag : {"hangaracma", "upgradeacma", "secretacma"}) EXPECT_EQ(store().getInt(flag), 0) << flag;
}

// Sets the panel flag without sahnehafiza, so Resume has no scene to load. It must still clear the
// flag, otherwise the panel would be held open for good; one frame later the ordinary Close button
// is back.
TEST_F(MenuTest, ResumeWithNoRememberedSceneStaysButClearsTheFlags) {
    store().setInt("upgradeacma", 1);
    openMenu();
    EXPECT_TRUE(shown("/MenuCanvas/UpgradeShop/Resume"));
    press("/MenuCanvas/UpgradeShop/Resume");
    EXPECT_EQ(current(), "Menu");
    EXPECT_EQ(store().getInt("upgradeacma"), 0);
    fx.step();
    EXPECT_TRUE(shown("/MenuCanvas/UpgradeShop/Close"));
}

// A level's flag is stored under its plain number, and level 1 needs none. A value of 2 opens a
// button as well as 1 does, unlike the mode buttons, which want exactly 1.
TEST_F(MenuTest, LevelButtonsOpenFromTheirOwnFlagsAndLeadToTheHangarBeforeTheLevel) {
    store().setInt("2", 1);
    store().setInt("3", 0);
    store().setInt("41", 2);
    store().setString("5", "yes");  // another kind reads as 0
    addEmpty("2pre");
    openMenu();
    press("/MenuCanvas/Play");  // the grid reads the flags when it is first shown
    for (int n = 1; n <= 60; ++n) {
        // Each page holds 20 levels: (20 - 1) / 20 + 1 gives page 1 for level 20, level 21 is the
        // first on page 2 and level 41 the first on page 3.
        const std::string path = "/MenuCanvas/GameMode/LevelSelect/Pages/Page" + std::to_string((n - 1) / 20 + 1) + "/" + std::to_string(n);
        EXPECT_EQ(usable(path), n == 1 || n == 2 || n == 41) << n;
    }
    // Level 2 does not load directly: its button leads to the hangar scene "2pre".
    press("/MenuCanvas/GameMode/LevelSelect/Pages/Page1/2");
    EXPECT_EQ(current(), "2pre");
}

// The pairs differ between the two flags, so a button that read the other mode's flag would be
// caught. A value of 2 keeps a mode closed.
TEST_F(MenuTest, ModeButtonsOpenOnlyOnAFlagOfExactlyOne) {
    struct Case {
        int endless, boss;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 2}, Case{1, 1}, Case{2, 1}}) {
        store().setInt("endlessac", c.endless);
        store().setInt("bossac", c.boss);
        openMenu();
        EXPECT_EQ(usable("/MenuCanvas/GameMode/Endless"), c.endless == 1);
        EXPECT_EQ(usable("/MenuCanvas/GameMode/Boss"), c.boss == 1);
    }
}

// boss1buton to boss3buton store 1 to 3 under bosslevel and load the scene named "9999". The menu
// is opened again for each one, since the previous round has left it.
TEST_F(MenuTest, BossDifficultyIsStoredBeforeTheBossModeLoads) {
    addEmpty("9999");
    for (int d = 1; d <= 3; ++d) {
        openMenu();
        call("/MenuCanvas", "boss" + std::to_string(d) + "buton");
        fx.step();
        EXPECT_EQ(current(), "9999");
        EXPECT_EQ(store().getInt("bosslevel"), d);
    }
}

TEST_F(MenuTest, TheWipeClosesEverythingAgainInTheNextMenu) {
    // Seeds progress of several kinds, levels, modes, purchases and the secret hangar, so the
    // checks below cover more than a single key.
    for (const char* key : {"2", "3", "endlessac", "bossac", "sparrowal", "rx2al", "secretweaponshangar", "seviyeac"})
        store().setInt(key, 1);
    store().setInt("unlock", 4000);
    store().setFloat("sesseviye", 0.9f);
    openMenu();
    press("/MenuCanvas/SettingsButton");
    press("/MenuCanvas/Settings/Panel/Reset");
    // Reset only brings up the question; the wipe and the reload of the menu come with Yes.
    press("/MenuCanvas/Message/Box/Yes");
    ASSERT_EQ(current(), "Menu");
    fx.step();
    EXPECT_EQ(text("/MenuCanvas/Coins"), " 0");
    press("/MenuCanvas/Play");
    for (int n = 2; n <= 3; ++n) EXPECT_FALSE(usable("/MenuCanvas/GameMode/LevelSelect/Pages/Page1/" + std::to_string(n)));
    EXPECT_TRUE(usable("/MenuCanvas/GameMode/LevelSelect/Pages/Page1/1"));
    EXPECT_FALSE(usable("/MenuCanvas/GameMode/Endless"));
    EXPECT_FALSE(usable("/MenuCanvas/GameMode/Boss"));
    EXPECT_TRUE(shown("/MenuCanvas/SecretBuy"));
    press("/MenuCanvas/GameMode/Close");
    press("/MenuCanvas/Hangar");
    EXPECT_FALSE(usable("/MenuCanvas/FighterShop/Sparrow/Buy"));
    EXPECT_FALSE(shown("/MenuCanvas/FighterShop/Sparrow/Pick"));
    // The stored 0.9 is gone with the rest, so the reloaded menu goes back to the default volume
    // of one half.
    EXPECT_FLOAT_EQ(fx.rt().audio().masterVolume(), 0.5f);
}

TEST_F(MenuTest, ExitAndTheStudioPagesGoThroughThePlatform) {
    std::vector<std::string> opened;
    int quits = 0;
    openMenu();
    press("/MenuCanvas/Web");  // no platform action set: nothing happens, nothing breaks
    // Both callbacks capture locals of this test by reference, so they may be called only while
    // its body runs.
    fx.rt().openUrl = [&](const std::string& url) { opened.push_back(url); };
    fx.rt().quit = [&] { ++quits; };
    fx.rt().settings().set("studioWebPage", "https://studio.test/");
    fx.rt().settings().set("studioVideoChannel", "https://studio.test/videos");
    press("/MenuCanvas/Web");
    press("/MenuCanvas/Videos");
    press("/MenuCanvas/MoreGames");  // no address set: nothing is opened
    EXPECT_EQ(opened, (std::vector<std::string>{"https://studio.test/", "https://studio.test/videos"}));
    press("/MenuCanvas/Exit");
    EXPECT_EQ(quits, 1);
    // The exit button both calls the platform's quit action and leaves a request in the runtime.
    EXPECT_TRUE(fx.rt().quitRequested);
}

// Reads the settings that come with the real assets folder, where the previous test supplies its
// own.
TEST(MenuSettings, ShippedWebAddressesAreSet) {
    SceneFixture fx;
    ASSERT_EQ(engine::installContent(fx.rt(), engine::defaultAssetsFolder()), std::nullopt);
    for (const char* key : {"studioWebPage", "studioVideoChannel", "studioStorePage"})
        EXPECT_EQ(fx.rt().settings().get(key).rfind("https://", 0), 0u) << key;
}

// ------------------------------------------------------------------------------------------
// In-level buttons

struct LevelButtonsTest : MenusTest {
    // Points into the open scene, so it goes stale when the level is reloaded and has to be
    // fetched again before it is used.
    StubLevel* level = nullptr;
    // Opens the same level fixture under a name of the caller's choosing, because the next-level
    // button works out its target from the scene name. Score, inscore and bonussayisi are set to
    // non-zero values after loading, so that a later 0 can only come from a reset.
    void openLevel(const std::string& name) {
        addScene(name, fixture("menus_level.json"));
        open(name);
        level = &get<StubLevel>("/GameControl");
        level->score = 120;
        store().setInt("inscore", 120);
        store().setInt("bonussayisi", 4);
    }
};

// The target is the scene number plus one with "pre" behind it: "12" leads to "13pre". "Menu" has
// no number, and 9223372036854775807 is the largest signed 64-bit value, so adding one would
// overflow; in both cases the score and the stored counters must stay untouched too.
TEST_F(LevelButtonsTest, NextLevelGoesToTheHangarBeforeItOnlyFromANumberedScene) {
    struct Case {
        const char* scene;
        const char* next;  // null: nothing at all happens
    };
    for (const Case& c : {Case{"12", "13pre"}, Case{"7", "8pre"}, Case{"Menu", nullptr}, Case{"9223372036854775807", nullptr}}) {
        SCOPED_TRACE(c.scene);
        if (c.next) addEmpty(c.next);
        openLevel(c.scene);
        call("/PauseCanvas", "nextbutton");
        // Checked before the step: the reset happens in the operation itself, and level still
        // points to a live object because the scene is replaced in the step.
        EXPECT_EQ(level->score, c.next ? 0 : 120);
        EXPECT_EQ(store().getInt("inscore"), c.next ? 0 : 120);
        EXPECT_EQ(store().getInt("bonussayisi"), c.next ? 0 : 4);
        fx.step();
        EXPECT_EQ(current(), c.next ? c.next : c.scene);
    }
}

// Taps go on working while timeScale is 0, since input and frames do not stop with game time. Each
// way out of the pause panel has to set the scale back to 1, or the next scene would stand still.
TEST_F(LevelButtonsTest, PauseHoldsGameTimeAndRestartFromThePausePanelRunsAgain) {
    openLevel("5");
    press("/PauseCanvas/PauseButton");
    EXPECT_EQ(fx.rt().time.timeScale, 0.0f);
    EXPECT_TRUE(shown("/PauseCanvas/PausePanel"));
    EXPECT_TRUE(shown("/PauseCanvas/Darken"));
    press("/PauseCanvas/PausePanel/Resume");
    EXPECT_EQ(fx.rt().time.timeScale, 1.0f);
    EXPECT_FALSE(shown("/PauseCanvas/PausePanel"));

    press("/PauseCanvas/PauseButton");
    press("/PauseCanvas/PausePanel/Restart");
    EXPECT_EQ(current(), "5");
    EXPECT_EQ(fx.rt().time.timeScale, 1.0f) << "the restart also undoes the pause";
    EXPECT_EQ(store().getInt("inscore"), 0);
    EXPECT_EQ(store().getInt("bonussayisi"), 0);
    // The old pointer is used for its address alone and no longer read.
    EXPECT_NE(&get<StubLevel>("/GameControl"), level) << "a fresh level";

    addEmpty("Menu");
    // Fetched again, because the restart replaced the component.
    level = &get<StubLevel>("/GameControl");
    level->score = 30;
    press("/PauseCanvas/PauseButton");
    press("/PauseCanvas/PausePanel/Home");
    EXPECT_EQ(current(), "Menu");
    EXPECT_EQ(fx.rt().time.timeScale, 1.0f);
    EXPECT_EQ(store().getInt("inscore"), 0);
}

// On a fresh store the opening scene stays open, so Start can be tapped. The logo is then up for a
// little over three seconds: at 3.0 the intro is still current, and 0.3 later level "1" has
// loaded.
TEST_F(LevelButtonsTest, TheIntroStartsLevelOneAfterItsLogo) {
    addScene("intro", R"({"objects": [{"prefab": "MenuIntro"}]})");
    addEmpty("1");
    open("intro");
    fx.step();
    press("/IntroCanvas/Start");
    EXPECT_TRUE(shown("/IntroCanvas/Logo"));
    fx.run(3.0f);
    EXPECT_EQ(current(), "intro");
    fx.run(0.3f);
    EXPECT_EQ(current(), "1");
}

// Two rewards of 300 take 40 to 640. At 2147483600 there is room for just 47 more in a 32-bit int,
// so the third reward must stop at 2147483647 instead of wrapping to a negative balance.
TEST_F(LevelButtonsTest, TheRewardAddsThreeHundredEveryTime) {
    openLevel("3");
    store().setInt("unlock", 40);
    call("/PauseCanvas", "odulreklambuton");
    call("/PauseCanvas", "odulreklambuton");
    EXPECT_EQ(store().getInt("unlock"), 640);
    store().setInt("unlock", 2147483600);
    call("/PauseCanvas", "odulreklambuton");
    EXPECT_EQ(store().getInt("unlock"), 2147483647) << "held at the largest balance instead of overflowing";
}

// ------------------------------------------------------------------------------------------
// Level select by the counter

struct CounterTest : MenusTest {
    // Button n sits at index n - 1. The pointers belong to the scene built last, so the list is
    // cleared and filled again at each opening.
    std::vector<engine::Button*> buttons;
    void openLevelSelect() {
        buttons.clear();
        fx.load("counter", [this](Scene& s) {
            GameObject& canvas = s.create("canvas");
            canvas.addComponent<engine::Canvas>();
            auto& lk = canvas.addComponent<levelkilit>();
            for (int n = 1; n <= 60; ++n) {
                auto& b = s.create(std::to_string(n), &canvas).addComponent<engine::Button>();
                // All buttons start closed, so one found open was opened by levelkilit.
                b.interactable = false;
                lk.seviye[static_cast<std::size_t>(n - 1)] = &b;
                buttons.push_back(&b);
            }
            s.create("finish").addComponent<seviyebitirme>();
        });
        fx.step();
    }
    // Counts the open buttons up to the first closed one, then checks that none after it is open.
    // With all 60 open the second loop has nothing to do and the result is 60.
    int openCount() {
        int n = 0;
        while (n < 60 && buttons[static_cast<std::size_t>(n)]->interactable) ++n;
        for (int i = n; i < 60; ++i) EXPECT_FALSE(buttons[static_cast<std::size_t>(i)]->interactable) << "open levels form a run from 1";
        return n;
    }
};

// Button n needs a counter of at least n + 1, so 3 opens two levels and 61 opens all sixty. Level
// 1 is open even at 0, and a counter of 100 must not reach past the last button.
TEST_F(CounterTest, ButtonNOpensOnceTheCounterIsAboveN) {
    struct Case {
        int counter, open;
    };
    for (const Case& c : {Case{0, 1}, Case{2, 1}, Case{3, 2}, Case{60, 59}, Case{61, 60}, Case{100, 60}}) {
        store().setInt("seviyeac", c.counter);
        openLevelSelect();
        EXPECT_EQ(openCount(), c.open) << c.counter;
    }
}

// Finishing level N stores N + 1 without regard to the old value, so level 3 after level 10 brings
// the counter down to 4. The standing menu only ever opens buttons and keeps 10 open; a newly
// built one reads 4 and opens 3.
TEST_F(CounterTest, FinishingALowerLevelLaterLowersTheCounterButOpenButtonsStayOpen) {
    openLevelSelect();
    call("/finish", "seviye10bitir");
    fx.step();
    EXPECT_EQ(openCount(), 10);
    call("/finish", "seviye3bitir");
    EXPECT_EQ(store().getInt("seviyeac"), 4);
    fx.step();
    EXPECT_EQ(openCount(), 10) << "nothing is closed while the menu stands";
    openLevelSelect();
    EXPECT_EQ(openCount(), 3);
    call("/finish", "seviye60bitir");
    EXPECT_EQ(store().getInt("seviyeac"), 61);
}

// locksystem1 takes the level number from the name of its object. Neither "x", which is no number,
// nor "61", which lies past the last level, may open, while "1" opens with no flag stored.
TEST_F(MenusTest, LevelButtonsNotNamedByANumberStayClosed) {
    store().setInt("x", 0);
    fx.load("grid", [](Scene& s) {
        for (const char* name : {"1", "x", "61"}) {
            GameObject& o = s.create(name);
            o.addComponent<engine::Button>().interactable = false;
            o.addComponent<locksystem1>();
        }
    });
    EXPECT_TRUE(get<engine::Button>("/1").interactable);
    EXPECT_FALSE(get<engine::Button>("/x").interactable);
    EXPECT_FALSE(get<engine::Button>("/61").interactable);
}


// The two scripts write their flag as soon as they are created and need no frame step. The boss
// object is hidden inside the builder, before its creation code has run, so its flag is not
// written until setActive(true).
TEST_F(MenusTest, ModesOpenWhenTheirObjectIsCreated) {
    GameObject* later = nullptr;
    fx.load("modes", [&](Scene& s) {
        s.create("endless").addComponent<modaktif>();
        later = &s.create("boss");
        later->addComponent<modaktif2>();
        later->setActive(false);
    });
    EXPECT_EQ(store().getInt("endlessac"), 1);
    EXPECT_FALSE(store().hasKey("bossac")) << "a hidden object is not created yet";
    later->setActive(true);
    EXPECT_EQ(store().getInt("bossac"), 1);
}

// ------------------------------------------------------------------------------------------
// The pre-level hangar

struct HangarTest : MenusTest {
    // The process id keeps test processes running at the same time from writing to one file.
    fs::path logFile = fs::temp_directory_path() / ("menus_test_log_" + std::to_string(::getpid()) + ".txt");
    void SetUp() override {
        // The log must be open before the hangar loads, since the hangar writes a line while
        // loading. A failure here keeps the test body from running.
        ASSERT_TRUE(fx.rt().log.open(logFile.string()));
        addScene("13pre", fixture("menus_pre.json"));
    }
    void TearDown() override { fs::remove(logFile); }
    // Gives an empty string when nothing has been logged, so a comparison fails cleanly instead of
    // reading past an empty list.
    std::string lastLog() {
        auto lines = logLines(logFile);
        return lines.empty() ? std::string() : lines.back();
    }
    // The entries whose label reads "Selected", by number.
    std::vector<int> selected(const std::string& prefix, int count) {
        // Any text other than "Selected" or an empty one fails the test. Entry numbers are not
        // always the stored codes: Fighter k belongs to hangioyuncu k, but Upgrade k to
        // hangiupgrade k + 1, because upgrade code 1 means none.
        std::vector<int> out;
        for (int k = 1; k <= count; ++k) {
            const std::string& t = text("/HangarCanvas/" + prefix + std::to_string(k) + "/Selected");
            if (t == "Selected") out.push_back(k);
            else EXPECT_EQ(t, "");
        }
        return out;
    }
    std::vector<int> visible(const std::string& prefix, int count) {
        std::vector<int> out;
        for (int k = 1; k <= count; ++k)
            if (shown("/HangarCanvas/" + prefix + std::to_string(k))) out.push_back(k);
        return out;
    }
};

// Fighter 1 is visible without being marked: nothing is stored, hangioyuncu reads as 0, and the
// mark needs an actual 1.
TEST_F(HangarTest, AFreshStoreShowsTheStarterAloneAndTheNoUpgradeNotice) {
    open("13pre");
    EXPECT_EQ(lastLog(), "else");
    fx.step();
    EXPECT_EQ(visible("Fighter", 9), std::vector<int>{1});
    EXPECT_EQ(visible("Upgrade", 8), std::vector<int>{});
    EXPECT_EQ(selected("Fighter", 9), std::vector<int>{});
    EXPECT_EQ(selected("Upgrade", 8), std::vector<int>{});
    EXPECT_TRUE(shown("/HangarCanvas/NoUpgrade/Text"));
    EXPECT_TRUE(shown("/HangarCanvas/NoUpgrade/Go"));
    EXPECT_FALSE(shown("/HangarCanvas/SecretShopButton"));
}

// Upgrade codes 2 to 9 mark entries 1 to 8, so 5 marks the fourth; 0, 1 and 10 mark none and raise
// the notice. A set secretacma holds the notice back even with no upgrade chosen. The log line
// shows which branch was taken, with the code at its end.
TEST_F(HangarTest, TheStoredUpgradeIsMarkedAndOnlyAMissingOneRaisesTheNotice) {
    struct Case {
        int upgrade, secretacma;
        std::vector<int> marked;
        bool notice;
        const char* log;
    };
    const Case cases[] = {
        {0, 0, {}, true, "else"},
        {1, 0, {}, true, "else"},
        {2, 0, {1}, false, "if döngüsüne girildi2"},
        {5, 0, {4}, false, "if döngüsüne girildi5"},
        {9, 0, {8}, false, "if döngüsüne girildi9"},
        {10, 0, {}, true, "else"},
        {0, 1, {}, false, "if döngüsüne girildi0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upgrade);
        store().setInt("hangiupgrade", c.upgrade);
        store().setInt("secretacma", c.secretacma);
        open("13pre");
        EXPECT_EQ(lastLog(), c.log);
        EXPECT_EQ(selected("Upgrade", 8), c.marked);
        EXPECT_EQ(shown("/HangarCanvas/NoUpgrade"), c.notice);
    }
    // Fighter codes map straight to entries: 1 to 9 mark the entry of the same number, 0 and 10
    // mark nothing.
    for (int h = 0; h <= 10; ++h) {
        store().setInt("hangioyuncu", h);
        open("13pre");
        EXPECT_EQ(selected("Fighter", 9), h >= 1 && h <= 9 ? std::vector<int>{h} : std::vector<int>{}) << h;
    }
}

// sparrowal shows Fighter 2, ragnorakal Fighter 9 and rx3al Upgrade 3. Upgrade 4 has the secret
// hangar's own flag instead of a bought one. When the flags go back to 0 the shop button
// disappears, but entries already shown stay.
TEST_F(HangarTest, BoughtItemsAppearAndStayWhileTheSecretShopButtonFollowsTheHangarFlag) {
    store().setInt("sparrowal", 1);
    store().setInt("ragnorakal", 1);
    store().setInt("rx3al", 1);
    store().setInt("nwindal", 2);  // only exactly 1 counts
    open("13pre");
    fx.step();
    EXPECT_EQ(visible("Fighter", 9), (std::vector<int>{1, 2, 9}));
    EXPECT_EQ(visible("Upgrade", 8), std::vector<int>{3});
    store().setInt("secretweaponshangar", 1);
    fx.step();
    EXPECT_EQ(visible("Upgrade", 8), (std::vector<int>{3, 4}));
    EXPECT_TRUE(shown("/HangarCanvas/SecretShopButton"));
    store().setInt("secretweaponshangar", 0);
    store().setInt("sparrowal", 0);
    fx.step();
    EXPECT_FALSE(shown("/HangarCanvas/SecretShopButton"));
    EXPECT_EQ(visible("Upgrade", 8), (std::vector<int>{3, 4})) << "entries are never hidden again";
    EXPECT_EQ(visible("Fighter", 9), (std::vector<int>{1, 2, 9}));
}

// Choosing entry 2 stores fighter 2, while Upgrade 3 stores 4 and upgrade1sec stores 2, by the
// shift between upgrade entries and codes.
TEST_F(HangarTest, AChoiceIsStoredMarkedAndHeard) {
    store().setInt("hangioyuncu", 4);
    store().setInt("sparrowal", 1);
    store().setInt("rx3al", 1);
    open("13pre");
    fx.step();
    EXPECT_EQ(selected("Fighter", 9), std::vector<int>{4});
    const long long clicks = fx.rt().audio().playCount("click");
    press("/HangarCanvas/Fighter2");
    EXPECT_EQ(store().getInt("hangioyuncu"), 2);
    EXPECT_EQ(selected("Fighter", 9), std::vector<int>{2});
    press("/HangarCanvas/Upgrade3");
    EXPECT_EQ(store().getInt("hangiupgrade"), 4);
    EXPECT_EQ(selected("Upgrade", 8), std::vector<int>{3});
    EXPECT_EQ(fx.rt().audio().playCount("click"), clicks + 2);
    call("/HangarCanvas", "fighter9sec");
    EXPECT_EQ(store().getInt("hangioyuncu"), 9);
    call("/HangarCanvas", "upgrade1sec");
    EXPECT_EQ(store().getInt("hangiupgrade"), 2);
    EXPECT_EQ(lastLog(), "koda girildi");
    addEmpty("13");
    fx.rt().scenes().catalog().setBuildOrder({"13pre", "13"});  // Play leads to build number 1
    // Play is tapped after four seconds, the delay after which the playgecikme button tested
    // further down appears.
    fx.run(4.0f);
    press("/HangarCanvas/Play");
    EXPECT_EQ(current(), "13");
}

// Each operation must set its own flag and leave the other two at 0, or the menu would hold open a
// panel that was not asked for.
TEST_F(HangarTest, EachShopButtonRemembersThisSceneAndAsksForItsPanel) {
    struct Case {
        const char* op;
        const char* flag;
    };
    addEmpty("Menu");
    for (const Case& c : {Case{"hangarbutontiklama", "hangaracma"}, Case{"upgradesbutontiklama", "upgradeacma"},
                          Case{"secretbutontiklama", "secretacma"}}) {
        // Clears the flag of the previous case, which nothing else would reset, as the Menu scene
        // used here is empty.
        store().deleteAll();
        open("13pre");
        call("/HangarCanvas", c.op);
        fx.step();
        EXPECT_EQ(current(), "Menu") << c.op;
        EXPECT_EQ(store().getString("sahnehafiza"), "13pre");
        EXPECT_EQ(store().getInt("mesaj3"), 1);
        for (const char* flag : {"hangaracma", "upgradeacma", "secretacma"})
            EXPECT_EQ(store().getInt(flag), std::string(flag) == c.flag ? 1 : 0) << c.op << " " << flag;
    }
}

// ------------------------------------------------------------------------------------------
// Settings, first launch, credits and scenery

void addContent(SceneFixture& f, const std::string& name, std::string json) {
    // Does the same as MenusTest::addScene() for the volume test, which builds several fixtures of
    // its own and so cannot use the member function.
    f.rt().scenes().catalog().add(name, [name, json = std::move(json)](Scene& s) {
        return engine::ContentLibrary::buildFromText(json, name + ".json", s, &assets());
    });
}

constexpr const char* kSettingsScene =
    R"({"objects": [{"name": "Canvas", "components": {"Canvas": {}}, "children": [{"prefab": "SettingsPanel"}]}]})";

// Each launch builds a new runtime on the same store file, so what one launch saves is what the
// next one finds: first the default 0.5, then 0.8, then 0.
TEST(MenuVolume, StartsAtHalfKeepsEveryChangeAcrossARestartAndKeepsASilence) {
    const fs::path file = fs::temp_directory_path() / ("menus_volume_" + std::to_string(::getpid()) + ".db");
    // Removes a file left by an aborted run, which would make the first launch start with a stored
    // volume.
    fs::remove(file);
    auto launch = [&](const std::function<void(SceneFixture&)>& play) {
        SceneFixture f;
        // The file store has to be in place before the scene loads, because the panel applies the
        // stored volume during loading; the launches check it before any step.
        f.rt().setStore(engine::ProgressStore::open(file));
        addContent(f, "settings", kSettingsScene);
        ASSERT_EQ(f.app.loadScene("settings"), std::nullopt);
        play(f);
    };
    // The return type is spelled out so that the slider itself comes back; a plain auto return
    // would try to copy it.
    auto slider = [](SceneFixture& f) -> engine::Slider& {
        return *f.scene().findPath("/Canvas/Settings/Panel/Volume")->getComponent<engine::Slider>();
    };
    launch([&](SceneFixture& f) {
        EXPECT_FLOAT_EQ(f.rt().audio().masterVolume(), 0.5f);
        EXPECT_FLOAT_EQ(slider(f).value, 0.5f);
        EXPECT_FLOAT_EQ(f.rt().store().getFloat("sesseviye"), 0.5f);
        slider(f).setValueNotify(0.8f);  // as a drag does
        EXPECT_FLOAT_EQ(f.rt().audio().masterVolume(), 0.8f);
        EXPECT_FLOAT_EQ(f.rt().store().getFloat("sesseviye"), 0.8f);
        f.step();
    });
    launch([&](SceneFixture& f) {
        EXPECT_FLOAT_EQ(f.rt().audio().masterVolume(), 0.8f);
        EXPECT_FLOAT_EQ(slider(f).value, 0.8f);
        slider(f).setValueNotify(0.0f);
        f.step();
    });
    launch([&](SceneFixture& f) {
        EXPECT_FLOAT_EQ(f.rt().audio().masterVolume(), 0.0f) << "a stored silence is not replaced by the default";
        EXPECT_FLOAT_EQ(f.rt().store().getFloat("sesseviye"), 0.0f);
        // Stores a value that is not a number and reloads the panel. The volume in force, 0 here,
        // must survive, and the slider must show that instead of the stored value.
        f.rt().store().setFloat("sesseviye", std::nanf(""));
        f.rt().scenes().load("settings");
        f.step();
        EXPECT_FLOAT_EQ(f.rt().audio().masterVolume(), 0.0f);
        EXPECT_FLOAT_EQ(slider(f).value, 0.0f) << "the slider shows the volume in force";
    });
    // The two other names are the files SQLite keeps beside a database in write-ahead mode.
    // Removing one that does not exist does no harm.
    fs::remove(file);
    fs::remove(fs::path(file.string() + "-wal"));
    fs::remove(fs::path(file.string() + "-shm"));
}

// The first launch finds no baslangıc key, stores 2 under it and stays; with the key present the
// scene moves straight on to the menu. The key is written with a dotless ı and has to match
// exactly.
TEST_F(MenusTest, OnlyTheFirstLaunchStaysInTheOpeningScene) {
    addScene("intro", R"({"objects": [{"prefab": "MenuIntro"}]})");
    addEmpty("Menu");
    open("intro");
    fx.step();
    EXPECT_EQ(current(), "intro");
    EXPECT_EQ(store().getInt("baslangıc"), 2);
    open("intro");  // the next launch
    fx.step();
    EXPECT_EQ(current(), "Menu");

    store().deleteAll();
    store().setInt("baslangic", 5);  // a plain i is another key
    open("intro");
    fx.step();
    EXPECT_EQ(current(), "intro");
}

// Brackets each appearance from both sides: the items come up near 1.5, 3.5, 6 and 9 seconds after
// opening, in the order of the list, so the first count of them are shown.
TEST_F(MenusTest, CreditsAppearOneAfterAnother) {
    addScene("credits", R"({"objects": [{"prefab": "CreditsCanvas"}]})");
    open("credits");
    const char* items[] = {"/CreditsCanvas/Author", "/CreditsCanvas/Studio", "/CreditsCanvas/Caption", "/CreditsCanvas/Next"};
    struct Case {
        float at;
        int count;
    };
    float now = 0.0f;
    for (const Case& c : {Case{1.45f, 0}, Case{1.6f, 1}, Case{3.4f, 1}, Case{3.6f, 2}, Case{5.9f, 2}, Case{6.1f, 3},
                          Case{8.9f, 3}, Case{9.1f, 4}}) {
        // The times in the table count from the opening of the scene, so each case runs just the
        // difference to the one before.
        fx.run(c.at - now);
        now = c.at;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(shown(items[i]), i < c.count) << items[i] << " at " << c.at;
    }
    addEmpty("Menu");
    press("/CreditsCanvas/Next");
    EXPECT_EQ(current(), "Menu");
}

struct ScrollCase {
    int pages;
    float released;
    std::vector<float> after;  // the bar's value in the following frames
};

// Pages sit at equal steps from 0 to 1, and each frame after the release closes a fifth of the gap
// to the nearest. With five pages, 0.33 is nearest to 0.25: 0.33 - 0.08 / 5 gives 0.314, then
// 0.314 - 0.064 / 5 gives 0.3012. With one page or none the bar stays where it was let go.
TEST_F(MenusTest, TheScrollMenuSnapsToTheNearestPageOnceReleased) {
    const ScrollCase cases[] = {
        {5, 0.27f, {0.266f, 0.2628f, 0.26024f}},
        {5, 0.33f, {0.314f, 0.3012f}},  // between two pages' windows: still the nearest
        {3, 0.3f, {0.34f, 0.372f}},
        {5, 0.96f, {0.968f, 0.9744f}},
        {3, 0.45f, {0.46f, 0.468f}},
        {1, 0.3f, {0.3f, 0.3f}},
        {0, 0.3f, {0.3f}},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.pages) + " pages, released at " + std::to_string(c.released));
        engine::Scrollbar* bar = nullptr;
        kayanmenu* menu = nullptr;
        fx.load("scroll", [&](Scene& s) {
            GameObject& pages = s.create("pages");
            for (int i = 0; i < c.pages; ++i) s.create("page" + std::to_string(i), &pages);
            bar = &s.create("bar").addComponent<engine::Scrollbar>();
            menu = &pages.addComponent<kayanmenu>();
            menu->scrollbar = bar;
        });
        auto& in = fx.rt().input();
        // The menu takes a pressed mouse button as a drag wherever the pointer is, so holding it
        // keeps the snapping off while the test moves the bar.
        in.mouseButtonEvent(0, true, {10, 10});
        fx.step();
        bar->setValue(c.released);  // the player drags the bar
        fx.step();
        EXPECT_FLOAT_EQ(bar->value, c.released) << "no snapping while held";
        in.mouseButtonEvent(0, false, {10, 10});
        for (float v : c.after) {
            fx.step();
            EXPECT_NEAR(bar->value, v, 1e-5f);
        }
    }
    // Looks at the scene of the last case, which had no pages and so has no snap points.
    ASSERT_EQ(fx.scene().findPath("/pages")->getComponent<kayanmenu>()->snapPoints().size(), 0u);
    fx.load("five", [](Scene& s) {
        GameObject& pages = s.create("pages");
        // The children share one name, since the snap points depend on their number alone: page i
        // of five lies at i / 4.
        for (int i = 0; i < 5; ++i) s.create("p", &pages);
        pages.addComponent<kayanmenu>();
    });
    fx.step();
    EXPECT_EQ(fx.scene().findPath("/pages")->getComponent<kayanmenu>()->snapPoints(),
              (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
}

// The first volley begins at about 5 seconds and all eight shots are out by 6.8; the next begins
// four seconds later, at about 9, and brings the total to 16 by 10.8.
TEST_F(MenusTest, TheDisplayGunFiresVolleysOfEightEveryFourSeconds) {
    fx.load("gun", [](Scene& s) {
        // A template does not count as an object of the scene: the tag count is still 0 at 4.9
        // seconds although the template carries the tag.
        GameObject& shot = s.createTemplate("shot");
        shot.setTag("shot");
        GameObject& gun = s.create("gun");
        gun.transform().setPosition({3, 0, -2});
        gun.addComponent<menuates>().bullet3D = &shot;
    });
    struct Case {
        float at;
        std::size_t shots;
    };
    float now = 0.0f;
    for (const Case& c : {Case{4.9f, 0}, Case{5.1f, 1}, Case{6.8f, 8}, Case{8.9f, 8}, Case{9.1f, 9}, Case{10.8f, 16}}) {
        fx.run(c.at - now);
        now = c.at;
        EXPECT_EQ(fx.scene().countWithTag("shot"), c.shots) << c.at;
    }
    // Nothing moves the shots, so one found at the end still shows the place it was fired from,
    // the gun's own position.
    EXPECT_EQ(fx.scene().findWithTag("shot")->transform().position(), glm::vec3(3, 0, -2));
}

TEST_F(MenusTest, BackdropsTurnByTheirStepEachFrameAndGroundLayersArePushedDown) {
    struct TurnCase {
        const char* what;
        std::function<void(GameObject&)> add;
        // Turn in one frame of 0.02 seconds. The authored speed of 20 gives 20 * 0.02 = 0.4
        // degrees, so ten frames make 4.
        float degreesPerFrame;
        glm::vec3 axis;
    };
    const TurnCase turns[] = {
        {"menuobjedondur", [](GameObject& o) { o.addComponent<menuobjedondur>(); }, 0.1f, {0, 0, 1}},
        {"arakaplanrotate", [](GameObject& o) { o.addComponent<arakaplanrotate>(); }, 0.2f, {0, 0, 1}},
        {"arkaplanrotate", [](GameObject& o) { o.addComponent<arkaplanrotate>(); }, 1.0f, {-1, 0, 0}},
        {"arkaplanrotate, authored",
         [](GameObject& o) {
             auto& r = o.addComponent<arkaplanrotate>();
             r.rotateVector = {0, 1, 0};
             r.speed = 20.0f;
         },
         0.4f, {0, 1, 0}},
    };
    for (const TurnCase& c : turns) {
        GameObject* o = nullptr;
        fx.load("turn", [&](Scene& s) {
            o = &s.create("o");
            c.add(*o);
        });
        fx.step(10);
        const glm::quat expected = glm::angleAxis(glm::radians(10.0f * c.degreesPerFrame), c.axis);
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // dropped. The tolerance allows an error of about 0.16 degrees, small against the 1 degree
        // of the slowest case.
        EXPECT_NEAR(std::abs(glm::dot(o->transform().rotation(), expected)), 1.0f, 1e-6f) << c.what;
    }
    // A force added in a frame acts in the next frame's physics step.
    engine::Body *a = nullptr, *b = nullptr;
    fx.load("ground", [&](Scene& s) {
        GameObject& g1 = s.create("g1");
        a = &g1.addComponent<engine::Body>();
        g1.addComponent<zeminkod>();
        GameObject& g2 = s.create("g2");
        b = &g2.addComponent<engine::Body>();
        g2.addComponent<zeminkod2>();
    });
    // Eleven steps let ten pushes act, because the push of the last frame is still waiting. The
    // speeds come to -0.01 * 0.02 * 10 = -0.002 and -0.04 * 0.02 * 10 = -0.008.
    fx.step(11);
    EXPECT_NEAR(a->velocity.z, -0.01f * 0.02f * 10, 1e-7f);
    EXPECT_NEAR(b->velocity.z, -0.04f * 0.02f * 10, 1e-7f);
    EXPECT_EQ(a->velocity.x, 0.0f);
}

// findPath() also finds hidden objects, as shown() relies on, so a null result means the panel was
// destroyed and not just switched off.
TEST_F(MenusTest, TheSelfRemovingPanelIsGoneAfterSevenPointThreeOneSeconds) {
    fx.load("panel", [](Scene& s) { s.create("panel").addComponent<panelyoketme>(); });
    fx.run(7.2f);
    EXPECT_NE(fx.scene().findPath("/panel"), nullptr);
    fx.run(0.2f);
    EXPECT_EQ(fx.scene().findPath("/panel"), nullptr);
}

TEST_F(MenusTest, TheDelayedButtonComesBackAfterFourSecondsAndLoadsByBuildNumber) {
    addEmpty("first");
    addEmpty("second");
    fx.rt().scenes().catalog().setBuildOrder({"first", "second"});
    fx.load("gate", [](Scene& s) {
        GameObject& gate = s.create("gate");
        s.create("button", &gate);
        gate.addComponent<playgecikme>().butonobjesi = gate.child("button");
    });
    // The button is created active and is already hidden here, before any step: playgecikme
    // switches it off while the scene loads. It comes back between 3.9 and 4.1 seconds.
    EXPECT_FALSE(shown("/gate/button"));
    fx.run(3.9f);
    EXPECT_FALSE(shown("/gate/button"));
    fx.run(0.2f);
    EXPECT_TRUE(shown("/gate/button"));
    engine::OpArg arg;
    arg.kind = engine::OpArg::Int;
    arg.i = 7;
    call("/gate", "devambutonu", arg);  // no such build number: nothing loads
    fx.step();
    EXPECT_EQ(current(), "gate");
    // Build numbers count from 0, so 1 is the second name in the order set above.
    arg.i = 1;
    call("/gate", "devambutonu", arg);
    fx.step();
    EXPECT_EQ(current(), "second");
}

// The target holds a point of the screen, not of the world, so the coin must end where the camera
// sees (500, 900). Its depth there is 10, the distance from the camera at z = -10 to the plane z =
// 0.
TEST_F(MenusTest, ACoinFliesFromItsStartToWhereTheCameraSeesItsTarget) {
    coinscript* coins = nullptr;
    fx.load("coin", [&](Scene& s) {
        GameObject& cam = s.create("camera");
        cam.transform().setPosition({0, 0, -10});
        cam.addComponent<engine::Camera>();
        GameObject& target = s.create("target");
        target.transform().setPosition({500, 900, 0});  // a point of the screen
        // Each flight makes its coin from this template, which findWithTag() passes over, so the
        // coin found below is the one that flies.
        GameObject& coin = s.createTemplate("coin");
        coin.setTag("coin");
        GameObject& holder = s.create("holder");
        coins = &holder.addComponent<coinscript>();
        coins->speed = 2.0f;
        coins->target = &target;
        coins->cointemplate = &coin;
    });
    coins->startcoinmove({4, 0, 2});
    GameObject* flying = fx.scene().findWithTag("coin");
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->parent(), &at("/holder"));
    EXPECT_EQ(flying->transform().position(), glm::vec3(4, 0, 2));
    // At speed 2 the coin is about halfway after 0.25 seconds and has arrived by 0.75, when the
    // end position is read.
    fx.run(0.25f);
    const glm::vec3 halfway = flying->transform().position();
    fx.run(0.5f);
    const glm::vec3 end = flying->transform().position();
    const glm::vec3 seen = engine::Camera::main(fx.scene())->worldToScreen(end);
    EXPECT_NEAR(seen.x, 500.0f, 0.01f);
    EXPECT_NEAR(seen.y, 900.0f, 0.01f);
    EXPECT_NEAR(seen.z, 10.0f, 1e-4f);
    const glm::vec3 start(4, 0, 2);
    // Projects the halfway point onto the line from start to end: 0 is the start and 1 the end.
    // The cross product below is zero when the point lies on that line.
    const float along = glm::dot(halfway - start, end - start) / glm::dot(end - start, end - start);
    EXPECT_GT(along, 0.3f);
    EXPECT_LT(along, 0.7f);
    EXPECT_NEAR(glm::length(glm::cross(halfway - start, end - start)), 0.0f, 1e-3f) << "on the straight way";
    // Starts another flight and destroys a coin before it can arrive; running on for a second must
    // not touch the destroyed object.
    coins->startcoinmove({0, 0, 0});
    fx.scene().destroy(*fx.scene().findAllWithTag("coin").back());
    fx.run(1.0f);  // the flight of a destroyed coin just ends
}

}  // namespace
