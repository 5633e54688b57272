// A preset file chosen in the dialog of an editor the device list opened, loaded into a device that
// stops taking the blocks half-way. Headless backend, simulated devices over loopback TCP.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "../commands/preset_parts.h"
#include "device_list_fixture.h"
#include "editor/editor_form.h"
#include "editor/file_commands.h"
#include "link/commands.h"
#include "link/device_text.h"
#include "ui/pointer_scope.h"
#include "ui/ui.h"
#include "../editor/found_editor.h"

namespace sonvela {
namespace {

using devsim::Failure;

struct LoadCase {
    const char* name;
    int type;
    size_t record;  // bytes of the family's preset record
    bool click;     // the user's click on "Load", else the toolbar's call, whose result is seen
};
const LoadCase kCases[] = {{"StandardClick", 0, 1203, true},
                           {"StandardCall", 0, 1203, false},
                           {"R860Click", 3, 1363, true},
                           {"R860Call", 3, 1363, false}};

class PresetFromList : public DeviceListFixture, public testing::WithParamInterface<LoadCase> {
protected:
    std::vector<uint8_t> Taken(int16_t slot) { return testing_support::PresetParts(S().Slots[slot]); }
    // A preset file of `n` bytes 17, 18, ... (mod 251) in the program folder.
    static std::vector<uint8_t> Preset(size_t n) {
        std::vector<uint8_t> b(n);
        for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((i + 17) % 251);
        return b;
    }
    std::string WritePreset(const std::string& name, const std::vector<uint8_t>& b) {
        const std::string path = (Folder() / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
        return path;
    }
    size_t ProblemBoxes(size_t from) const {
        size_t n = 0;
        const auto& all = hb.MessageBoxes();
        for (size_t i = from; i < all.size(); ++i) n += all[i].title == kOfflineTitle ? 1 : 0;
        return n;
    }
};

// The fourth block goes unanswered: the load ends there as a failure the toolbar gets back. No
// further block and no apply command go out; the image keeps what the device had; the user is told
// once and the editor closes; the main window's pointer is back.
TEST_P(PresetFromList, ABlockTheDeviceDoesNotTakeEndsTheLoadAsAFailure) {
    const LoadCase c = GetParam();
    StartFound({c.type});
    ShowList();
    DoubleClick(0);
    EditorForm& editor = Editor(0);
    ASSERT_TRUE(editor.Loaded());
    ASSERT_TRUE(S().OfflineOnError);
    const std::vector<uint8_t> before = Taken(0);
    std::vector<uint8_t> device = sims[0]->WithDevice([](devsim::Device& d) { return d.WorkMem(); });
    // A working memory every row takes as it is (the device's own with another gain on the first
    // input), so the blocks go as the file has them.
    std::vector<uint8_t> file = Preset(c.record);
    std::copy(device.begin(), device.end(), file.begin());
    file[4] = 100;
    const size_t boxes = hb.MessageBoxes().size();
    sims[0]->ClearRequests();
    sims[0]->FallSilentAfter(3, Failure::DropConnection, CmdWriteImageBlock);
    hb.QueueFileDialogPath(WritePreset(c.type == 3 ? "hall.86r" : "hall.860", file));

    if (c.click) {
        rt->UserClick(editor.Ctl().ImageBtn[0]);
    } else {
        SendResult got;
        rt->Dispatch([&] { got = LoadPresetFile(*rt, test::EditorFamilyOf(S(), *SlotId::Of(0))); });
        EXPECT_TRUE(got.Failed());
        EXPECT_TRUE(got.Lost());
    }

    ASSERT_EQ(hb.FileDialogs().size(), 1u);
    const std::vector<int> codes = Codes(*sims[0]);
    EXPECT_EQ(codes, std::vector<int>(4, CmdWriteImageBlock));
    EXPECT_EQ(Taken(0), before);
    // The device holds the three blocks it took, not applied.
    std::copy_n(file.begin(), 96, device.begin());
    EXPECT_EQ(sims[0]->WithDevice([](devsim::Device& d) { return d.WorkMem(); }), device);
    EXPECT_EQ(ProblemBoxes(boxes), 1u);
    // Closed once the event was handled, and not made again by the load's end.
    EXPECT_FALSE(editor.Loaded());
    EXPECT_EQ(app->Main().MousePointer(), ui::kPointerDefault);
    EXPECT_FALSE(S().ModalOpen);
    EXPECT_TRUE(S().Slots[0].DevOffline);
    EXPECT_TRUE(rt->HandlerErrors().empty());
}

INSTANTIATE_TEST_SUITE_P(Families, PresetFromList, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sonvela
