#include "link/demo.h"

#include <algorithm>
#include <exception>
#include <string>

#include "shell/device_types.h"
#include "shell/factory_images.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

const char* const kNotFoundText = "      Devices not found!";
const char* const kNotFoundTitle = "Exit";

constexpr int16_t kDemoTcpType = 3;  // the TCP/IP demo always consists of 860R devices
constexpr int16_t kSeveralDemoDevices = 5;

// The device-memory bytes both families' presets write. Data is the whole of device memory
// 0..768 in either image record, so one body serves both.
void PresetDeviceBytes(Shared& s, int16_t slot, std::array<uint8_t, kDataSize>& data) {
    DevRec& d = s.DevData[static_cast<std::size_t>(slot)];
    data[16] = 1;
    data[17] = 0;
    data[18] = 1;
    data[21] = 0;
    data[47] = 0;
    if (TypeOf(s, slot).Is860R)
        std::copy(DefaultMixer860R().begin(), DefaultMixer860R().end(), data.begin() + 608);
    d.DelayInMetres = 1;
    d.PasswordSet = 0;
    d.Locked = 0;
    data[32] = 0;
    data[33] = 0;
    d.NoiseType = data[32];
    d.NoiseLevel = data[33];
    data[45] = 2;
    d.LedMode = data[45];
    d.Standby = data[16];
    d.SleepOn = data[17];
    d.IpAddr = {192, 168, 0, 100};
}

void PresetPrograms(Shared& s, int16_t slot) {
    const auto i = static_cast<std::size_t>(slot);
    DevRec& d = s.DevData[i];
    const int16_t last = TypeOf(s, slot).LastProgram;
    for (int16_t p = 0; p <= last; ++p) {
        d.ProgState[static_cast<std::size_t>(p)] = 255;
        d.ProgName[static_cast<std::size_t>(p)] = std::string(EmptyProgNameText);
    }
    s.SleepCfg[i].fill(0);
    d.CurProgName = "Factory Preset";
}

void SetUpDemoSlot(Shared& s, int16_t slot, int16_t type) {
    const auto i = static_cast<std::size_t>(slot);
    s.LastDevSlot = slot;
    s.LinkState[i].Connected = kFalse;  // DemoMode alone keeps the link quiet
    s.LinkState[i].InUse = kTrue;
    s.LinkState[i].EditorOpen = kFalse;
    s.DevType[i] = type;
    LoadFactoryPreset(s, slot);
    s.DevName[i] = std::string(TypeRow(type).ModelName);
}

}  // namespace

void LoadFactoryPreset(Shared& s, int16_t slot) {
    if (slot < 0 || slot >= static_cast<int16_t>(kSlots)) return;
    const auto i = static_cast<std::size_t>(slot);
    if (TypeOf(s, slot).Is860R) {
        Image860RRec& img = s.ParamImage860R[i];
        std::copy(DefaultImage860R().begin(), DefaultImage860R().end(), img.Dsp.begin());
        PresetDeviceBytes(s, slot, img.Data);
        DevRec& d = s.DevData[i];
        d.NoiseGenOn = img.Data[34];
        s.StbyMirroring[i] = img.Data[47];
    } else {
        ImageStdRec& img = s.ParamImageStd[i];
        std::copy(DefaultImageStd().begin(), DefaultImageStd().end(), img.Dsp.begin());
        PresetDeviceBytes(s, slot, img.Data);
    }
    PresetPrograms(s, slot);
}

bool SetupDemoDevices(Shared& s) {
    try {
        if (s.LinkMode == 1) {
            const int16_t count = s.ScanSeveral != 0 ? kSeveralDemoDevices : 1;
            for (int16_t slot = 0; slot < count; ++slot) {
                LinkRec& link = s.LinkState[static_cast<std::size_t>(slot)];
                link.IpAddress = s.ScanSeveral != 0 ? "192.168.0." + std::to_string(slot + 1) : "192.168.0.100";
                link.LinkId = slot;
                SetUpDemoSlot(s, slot, kDemoTcpType);
            }
        } else if (s.LinkMode == 0 && s.DemoDevType >= 0 && s.DemoDevType <= 3) {
            s.LinkState[0].ViaTcp = 0;
            s.LinkState[0].LinkId = 0;
            SetUpDemoSlot(s, 0, s.DemoDevType);
        }
        return true;
    } catch (const std::exception&) {
        if (s.Windows) s.Windows->MsgBox(kNotFoundText, MsgButtons::Ok, MsgIcon::Critical, kNotFoundTitle);
        return false;
    }
}

}  // namespace sonvela
