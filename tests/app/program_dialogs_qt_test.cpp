// "Store Program" and "Recall Program" with two editors open, each for a simulated device of its
// own over loopback TCP, opened by the toolbar of one editor, then the other, then the first again,
// with Qt's own clicks and keys: each opening lists its own device's programs, and a store or a
// recall reaches its own device only. A slot's dialogs are kept only while its editor is open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "list_editor_qt_fixture.h"
#include "../ui/qt/while_modal.h"
#include "test_frames.h"
#include "link/commands.h"
#include "programs/frm_read.h"
#include "programs/frm_store.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/qt_widgets.h"

namespace sonvela {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr int16_t kStoreButton = 2;   // the toolbar's "Store"
constexpr int16_t kRecallButton = 3;  // the toolbar's "Recall"

// Program 2 of each device, stored before the program starts: its name tells the devices apart.
const std::string kStoredName[] = {"Stage A left    ", "Hall B main     "};

class ProgramDialogsOnQt : public test::ListEditorOnQt {
protected:
    // Two devices of the parameter's type, so that the two editors' dialogs differ only in what
    // their devices hold.
    std::vector<int> Types() const override { return {GetParam(), GetParam()}; }

    // Each device holds program 2 under a name of its own.
    void PrepareDevice(size_t i, devsim::Simulator& sim) override {
        sim.WithDevice([i](devsim::Device& d) {
            const std::size_t base = d.ProgramBase(1);
            const std::size_t nameAt = d.Type() == 3 ? 464 : 320;
            std::copy(kStoredName[i].begin(), kStoredName[i].end(), d.DevMem().begin() + static_cast<std::ptrdiff_t>(base + nameAt));
            d.DevMem()[base + d.ProgramSize() - 1] = 1;  // stored as program number 1
        });
    }
    // Both editors opened from the list.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::ListEditorOnQt::SetUp());
        editors[0] = editor;
        editors[1] = OpenEditor(1);
        ASSERT_NE(editors[1], nullptr);
        for (auto& sim : sims) sim->ClearRequests();
    }

    // A click on the editor's toolbar picture `button`; once the dialog it opens is shown, `act`
    // runs in it (it must close the dialog). Message boxes are answered by the backend (Yes, OK).
    void WithDialog(int slot, int16_t button, const std::function<void(ui::Form&)>& act) {
        test::WhileModal(rt, [&] {
            ToFront(slot);
            Click(ui::QtBackend::WidgetOf(editors[slot]->Array<ui::Image>("ImageBtn")[button]));
        }, [&](ui::Form& f) {
            act(f);
            return false;  // whatever the act left, the dialog goes
        });
        EXPECT_EQ(rt.TopModal(), nullptr);
    }

    // The editor brought in front, as a person's click on it does (the two lie one over the other).
    void ToFront(int slot) {
        rt.UserActivateForm(*editors[slot]);
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->State().CurDevice == SlotId::Of(slot); }, test::kWatchdogMs));
        ASSERT_EQ(rt.ActiveForm(), editors[slot]);
    }

    // A person's input at `at` of `w` (its middle by default), through its window.
    static QWindow* WindowOf(QWidget* w) { return w->window()->windowHandle(); }
    static QPoint InWindow(QWidget* w, std::optional<QPoint> at) { return w->mapTo(w->window(), at.value_or(w->rect().center())); }
    static void Click(QWidget* w, std::optional<QPoint> at = std::nullopt) {
        QTest::mouseMove(WindowOf(w), InWindow(w, at));
        QTest::mouseClick(WindowOf(w), Qt::LeftButton, {}, InWindow(w, at));
    }
    static QPoint Row(ui::ListBox& list, int index) {
        auto* w = dynamic_cast<ui::ListWidget*>(ui::QtBackend::WidgetOf(list));
        EXPECT_NE(w, nullptr);
        return w != nullptr ? w->ItemRect(index, 0).center() : QPoint();
    }

    // The items of the dialog's program list.
    static std::vector<std::string> Items(const ui::ListBox& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.ListCount(); ++i) out.push_back(list.List(i));
        return out;
    }

    // Stores `name` at position `position` (1-based) through the slot's "Store Program": the
    // position's item double-clicked, the name typed over the one it copied, "Store" clicked.
    // Returns what the dialog listed.
    std::vector<std::string> Store(int slot, int position, const std::string& name) {
        std::vector<std::string> listed;
        WithDialog(slot, kStoreButton, [&](ui::Form& f) {
            auto& store = dynamic_cast<FrmStore&>(f);
            listed = Items(store.ProgramList);
            QWidget* list = ui::QtBackend::WidgetOf(store.ProgramList);
            const QPoint at = InWindow(list, Row(store.ProgramList, position - 1));
            QTest::mouseMove(WindowOf(list), at);
            QTest::mouseDClick(WindowOf(list), Qt::LeftButton, {}, at);
            QWidget* box = ui::QtBackend::WidgetOf(store.ProgramNameText);
            Click(box);
            QTest::keyClick(WindowOf(box), Qt::Key_End);
            for (int i = 0; i < 16; ++i) QTest::keyClick(WindowOf(box), Qt::Key_Backspace);
            for (char ch : name) QTest::keyClick(WindowOf(box), ch);
            EXPECT_EQ(store.PositionCombo.Text(), std::to_string(position));
            Click(ui::QtBackend::WidgetOf(store.LblShowCursor[1]));  // "Store", then "Yes"
        });
        return listed;
    }
    // Looks at the slot's "Store Program" and cancels it.
    std::vector<std::string> StoreListed(int slot) {
        std::vector<std::string> listed;
        WithDialog(slot, kStoreButton, [&](ui::Form& f) {
            auto& store = dynamic_cast<FrmStore&>(f);
            listed = Items(store.ProgramList);
            Click(ui::QtBackend::WidgetOf(store.LblShowCursor[0]));  // "Cancel"
        });
        return listed;
    }
    // Recalls the program at `position` (1-based) through the slot's "Recall Program".
    std::vector<std::string> Recall(int slot, int position) {
        std::vector<std::string> listed;
        WithDialog(slot, kRecallButton, [&](ui::Form& f) {
            auto& read = dynamic_cast<FrmRead&>(f);
            listed = Items(read.ProgramList);
            Click(ui::QtBackend::WidgetOf(read.ProgramList), Row(read.ProgramList, position - 1));
            EXPECT_EQ(read.ProgramList.ListIndex(), position - 1);
            Click(ui::QtBackend::WidgetOf(read.LblShowCursor[1]));  // "Recall", then "Yes"
        });
        return listed;
    }

    // The frames of command `code` device `i` received.
    std::vector<Bytes> Frames(size_t i, uint8_t code) const {
        std::vector<Bytes> out;
        for (const Bytes& r : sims[i]->Requests()) {
            if (r.size() > 3 && r[3] == code) out.push_back(r);
        }
        return out;
    }
    // The name device `i` holds for program `position` (1-based).
    std::string HeldName(size_t i, int position) const {
        return sims[i]->WithDevice([position](devsim::Device& d) {
            const std::size_t at = d.ProgramBase(position - 1) + (d.Type() == 3 ? 464 : 320);
            return std::string(d.DevMem().begin() + static_cast<std::ptrdiff_t>(at), d.DevMem().begin() + static_cast<std::ptrdiff_t>(at + 16));
        });
    }
    // How many windows named `name` the program holds.
    int FormsNamed(const std::string& name) const {
        return static_cast<int>(std::count_if(rt.Forms().begin(), rt.Forms().end(), [&](const ui::Form* f) { return f->Name() == name; }));
    }

    EditorForm* editors[2] = {nullptr, nullptr};
};

bool Lists(const std::vector<std::string>& items, const std::string& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

TEST_P(ProgramDialogsOnQt, EachEditorsDialogsListAndActOnItsOwnDevice) {
    // A's store dialog, then B's: each lists its own device's program 2 and stores into its own.
    const std::vector<std::string> storeA = Store(0, 4, "A four");
    EXPECT_TRUE(Lists(storeA, "02: Stage A left    ")) << testing::PrintToString(storeA);
    EXPECT_FALSE(Lists(storeA, "02: Hall B main     "));
    EXPECT_EQ(Frames(0, CmdStoreProgram), std::vector<Bytes>{devsim::test::Cmd(CmdStoreProgram, {3})});
    EXPECT_TRUE(Frames(1, CmdStoreProgram).empty()) << "B stored A's program";

    const std::vector<std::string> storeB = Store(1, 5, "B five");
    EXPECT_TRUE(Lists(storeB, "02: Hall B main     ")) << testing::PrintToString(storeB);
    EXPECT_FALSE(Lists(storeB, "02: Stage A left    "));
    EXPECT_FALSE(Lists(storeB, "04: A four          ")) << "B's dialog lists A's store";
    EXPECT_EQ(Frames(1, CmdStoreProgram), std::vector<Bytes>{devsim::test::Cmd(CmdStoreProgram, {4})});
    EXPECT_EQ(Frames(0, CmdStoreProgram).size(), 1u) << "A stored B's program";
    EXPECT_EQ(HeldName(0, 4), "A four          ");
    EXPECT_EQ(HeldName(1, 5), "B five          ");
    EXPECT_NE(HeldName(0, 5), "B five          ");
    EXPECT_NE(HeldName(1, 4), "A four          ");

    // Back to A: its own list, with its own store.
    const std::vector<std::string> againA = StoreListed(0);
    EXPECT_TRUE(Lists(againA, "04: A four          ")) << testing::PrintToString(againA);
    EXPECT_FALSE(Lists(againA, "05: B five          "));

    // The recall dialogs the same way round: each recalls from its own device.
    const std::vector<std::string> recallA = Recall(0, 2);
    EXPECT_TRUE(Lists(recallA, "02: Stage A left    ")) << testing::PrintToString(recallA);
    EXPECT_EQ(Frames(0, CmdRecallProgram), std::vector<Bytes>{devsim::test::Cmd(CmdRecallProgram, {1})});
    EXPECT_TRUE(Frames(1, CmdRecallProgram).empty()) << "B recalled A's program";
    const std::vector<std::string> recallB = Recall(1, 5);
    EXPECT_TRUE(Lists(recallB, "05: B five          ")) << testing::PrintToString(recallB);
    EXPECT_FALSE(Lists(recallB, "04: A four          "));
    EXPECT_EQ(Frames(1, CmdRecallProgram), std::vector<Bytes>{devsim::test::Cmd(CmdRecallProgram, {4})});
    EXPECT_EQ(Frames(0, CmdRecallProgram).size(), 1u) << "A recalled B's program";
    const std::vector<std::string> recallAgainA = Recall(0, 4);
    EXPECT_TRUE(Lists(recallAgainA, "04: A four          ")) << testing::PrintToString(recallAgainA);
    EXPECT_EQ(Frames(0, CmdRecallProgram).size(), 2u);
    EXPECT_EQ(Frames(1, CmdRecallProgram).size(), 1u);
}

// B's editor closed by Ctrl+F4: nothing of its dialogs stays, and A's open as before.
TEST_P(ProgramDialogsOnQt, AClosedEditorsDialogsAreNotKept) {
    StoreListed(0);
    StoreListed(1);
    Recall(1, 2);
    EXPECT_EQ(FormsNamed("FrmStore"), 2);
    EXPECT_EQ(FormsNamed("FrmRead"), 1);

    ASSERT_EQ(rt.ActiveForm(), editors[1]) << "the editor whose dialog closed last is in front";
    Key(Qt::Key_F4, Qt::ControlModifier);
    ASSERT_FALSE(editors[1]->Loaded());
    EXPECT_EQ(FormsNamed("FrmStore"), 1);
    EXPECT_EQ(FormsNamed("FrmRead"), 0);
    EXPECT_TRUE(Lists(StoreListed(0), "02: Stage A left    "));
}

INSTANTIATE_TEST_SUITE_P(Families, ProgramDialogsOnQt, testing::Values(0, 3),
                         [](const testing::TestParamInfo<int>& info) { return "Type" + std::to_string(info.param); });

}  // namespace
}  // namespace sonvela
