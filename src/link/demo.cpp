/*
 * Fills device slots with demo devices that start from the factory preset. SetupDemoDevices picks
 * the slots and their link fields, then SetUpDemoSlot marks each one in use, sets its type and
 * loads the preset. The preset writes straight into the slot: working memory first, then device
 * data, then the program list. An exception on the way ends the setup with false, and what was
 * already written stays.
 */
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

constexpr int16_t kDemoTcpType = 3;  // the TCP/IP demo always consists of 860R devices
constexpr std::size_t kSeveralDemoDevices = 5;

// The device-memory bytes both families' presets write, at the places the family's layout names.
// Data is the whole of device memory 0..768 in either image record, so one body serves both.
void PresetDeviceBytes(Shared& s, SlotId slot, std::span<uint8_t> data) {
    const FamilyLayout& L = TypeOf(s, slot).Family;
    DevRec& d = s.Slot(slot).DevData;
    const auto byte = [&data](int16_t pos) -> uint8_t& {
        // A layout position outside the image throws instead of writing past it; SetupDemoDevices
        // turns that into false.
        if (pos < 0 || static_cast<std::size_t>(pos) >= data.size()) throw std::out_of_range("device data position");
        return data[static_cast<std::size_t>(pos)];
    };
    for (const DataByte* f : kFactoryDataBytes) {
        // Fields with no place in this family's layout are skipped, so one table serves both
        // families.
        if (const int16_t at = DataPlaceOf(L, *f); at != kNoByte) byte(at) = f->factory;
    }
    if (L.mixerData != kNoByte) {
        const std::span<const uint8_t> mixer = L.factoryMixer();
        std::copy(mixer.begin(), mixer.end(), data.begin() + L.mixerData);
    }
    d.PasswordSet = false;
    d.Locked = false;
    d.IpAddr = {192, 168, 0, 100};
    // The noise switch keeps the byte the image had.
}

void PresetPrograms(Shared& s, SlotId slot) {
    DevRec& d = s.Slot(slot).DevData;
    const int16_t last = TypeOf(s, slot).LastProgram;
    for (int16_t p = 0; p <= last; ++p) {
        // 255 marks an empty program, since the device read takes only states below 64 as stored.
        d.ProgState[static_cast<std::size_t>(p)] = 255;
        d.ProgName[static_cast<std::size_t>(p)] = std::string(EmptyProgNameText);
    }
    s.Slot(slot).SleepCfg.fill(0);
    d.CurProgName = "Factory Preset";
}

void SetUpDemoSlot(Shared& s, SlotId slot, int16_t type) {
    DeviceSlot& d = s.Slot(slot);
    s.LastDevSlot = slot;
    d.LinkState.Connected = false;  // DemoMode alone keeps the link quiet
    d.LinkState.InUse = true;
    d.LinkState.EditorOpen = false;
    // The type must be set before the preset is loaded, because TypeOf picks the family, and with
    // it the image to fill, from it.
    d.DevType = type;
    LoadFactoryPreset(s, slot);
    d.DevName = std::string(TypeRow(type).ModelName);
}

}  // namespace

void LoadFactoryPreset(Shared& s, SlotId slot) {
    const FamilyLayout& L = TypeOf(s, slot).Family;
    const FamilyImage img = L.image(s.Slot(slot));
    const std::span<const uint8_t> factory = L.factoryImage();
    std::copy(factory.begin(), factory.end(), img.dsp.begin());
    PresetDeviceBytes(s, slot, img.data);
    PresetPrograms(s, slot);
}

bool SetupDemoDevices(Shared& s) {
    try {
        if (s.Session.LinkMode == 1) {
            const std::size_t count = s.ScanSeveral ? kSeveralDemoDevices : 1;
            for (const SlotId slot : std::span(kAllSlots).first(count)) {
                LinkRec& link = s.Slot(slot).LinkState;
                // This is the address of the link; the preset separately gives the device data of
                // every demo slot one and the same IpAddr.
                link.IpAddress = s.ScanSeveral ? "192.168.0." + std::to_string(slot.Number() + 1) : "192.168.0.100";
                link.LinkId = slot.Number();
                SetUpDemoSlot(s, slot, kDemoTcpType);
            }
        } else if (s.Session.LinkMode == 0 && s.Session.DemoDevType >= 0 && s.Session.DemoDevType <= 3) {
            const SlotId first = kAllSlots[0];
            s.Slot(first).LinkState.ViaTcp = 0;
            s.Slot(first).LinkState.LinkId = 0;
            SetUpDemoSlot(s, first, s.Session.DemoDevType);
        }
        // Reached also when neither branch applied, so true does not mean that a slot was filled.
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace sonvela
