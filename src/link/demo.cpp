#include "link/demo.h"

#include <algorithm>
#include <exception>
#include <span>
#include <stdexcept>
#include <string>

#include "shell/device_types.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

const char* const kNotFoundText = "      Devices not found!";
const char* const kNotFoundTitle = "Exit";

constexpr int16_t kDemoTcpType = 3;  // the TCP/IP demo always consists of 860R devices
constexpr int16_t kSeveralDemoDevices = 5;

// The device-memory bytes both families' presets write, at the places the family's layout names.
// Data is the whole of device memory 0..768 in either image record, so one body serves both.
void PresetDeviceBytes(Shared& s, int16_t slot, std::span<uint8_t> data) {
    const FamilyLayout& L = TypeOf(s, slot).Family;
    DevRec& d = s.Slots[static_cast<std::size_t>(slot)].DevData;
    const auto byte = [&data](int16_t pos) -> uint8_t& {
        if (pos < 0 || static_cast<std::size_t>(pos) >= data.size()) throw std::out_of_range("device data position");
        return data[static_cast<std::size_t>(pos)];
    };
    byte(L.standbyData) = 1;
    byte(L.sleepData) = 0;
    byte(L.delayUnitData) = 1;
    byte(L.triggerBitsData) = 0;
    byte(L.stbyMirrorData) = 0;
    if (L.mixerData != kNoByte) {
        const std::span<const uint8_t> mixer = L.factoryMixer();
        std::copy(mixer.begin(), mixer.end(), data.begin() + L.mixerData);
    }
    d.PasswordSet = 0;
    d.Locked = 0;
    byte(L.noiseTypeData) = 0;
    byte(L.noiseLevelData) = 0;
    byte(L.ledModeData) = 2;
    d.IpAddr = {192, 168, 0, 100};
    // The noise switch keeps the byte the image had.
}

void PresetPrograms(Shared& s, int16_t slot) {
    const auto i = static_cast<std::size_t>(slot);
    DevRec& d = s.Slots[i].DevData;
    const int16_t last = TypeOf(s, slot).LastProgram;
    for (int16_t p = 0; p <= last; ++p) {
        d.ProgState[static_cast<std::size_t>(p)] = 255;
        d.ProgName[static_cast<std::size_t>(p)] = std::string(EmptyProgNameText);
    }
    s.Slots[i].SleepCfg.fill(0);
    d.CurProgName = "Factory Preset";
}

void SetUpDemoSlot(Shared& s, int16_t slot, int16_t type) {
    const auto i = static_cast<std::size_t>(slot);
    s.LastDevSlot = slot;
    s.Slots[i].LinkState.Connected = false;  // DemoMode alone keeps the link quiet
    s.Slots[i].LinkState.InUse = true;
    s.Slots[i].LinkState.EditorOpen = false;
    s.Slots[i].DevType = type;
    LoadFactoryPreset(s, slot);
    s.Slots[i].DevName = std::string(TypeRow(type).ModelName);
}

}  // namespace

void LoadFactoryPreset(Shared& s, int16_t slot) {
    if (slot < 0 || slot >= static_cast<int16_t>(kSlots)) return;
    const FamilyLayout& L = TypeOf(s, slot).Family;
    const FamilyImage img = L.image(s.Slots[static_cast<std::size_t>(slot)]);
    const std::span<const uint8_t> factory = L.factoryImage();
    std::copy(factory.begin(), factory.end(), img.dsp.begin());
    PresetDeviceBytes(s, slot, img.data);
    PresetPrograms(s, slot);
}

bool SetupDemoDevices(Shared& s) {
    try {
        if (s.Session.LinkMode == 1) {
            const int16_t count = s.ScanSeveral ? kSeveralDemoDevices : 1;
            for (int16_t slot = 0; slot < count; ++slot) {
                LinkRec& link = s.Slots[static_cast<std::size_t>(slot)].LinkState;
                link.IpAddress = s.ScanSeveral ? "192.168.0." + std::to_string(slot + 1) : "192.168.0.100";
                link.LinkId = slot;
                SetUpDemoSlot(s, slot, kDemoTcpType);
            }
        } else if (s.Session.LinkMode == 0 && s.Session.DemoDevType >= 0 && s.Session.DemoDevType <= 3) {
            s.Slots[0].LinkState.ViaTcp = 0;
            s.Slots[0].LinkState.LinkId = 0;
            SetUpDemoSlot(s, 0, s.Session.DemoDevType);
        }
        return true;
    } catch (const std::exception&) {
        if (s.Windows) s.Windows->MsgBox(kNotFoundText, MsgButtons::Ok, MsgIcon::Critical, kNotFoundTitle);
        return false;
    }
}

}  // namespace sonvela
