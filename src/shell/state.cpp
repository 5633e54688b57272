/*
 * Converts the init.cfg record to bytes and back, and passes dialog requests to the dialogs
 * registered in Shared. The two conversions handle the values in the same order, two bytes each,
 * low byte first on any machine.
 */
#include "shell/state.h"

#include "shell/slot_curves.h"

#include "transport/serial_link.h"
#include "transport/tcp_link.h"

namespace sonvela {

DeviceSlot::DeviceSlot() = default;
DeviceSlot::~DeviceSlot() = default;

Shared::Shared() = default;
Shared::~Shared() = default;

void ShowProgramDialog(ProgramDialog which, Shared& s, SlotId slot) {
    if (s.Dialogs != nullptr) s.Dialogs->Show(which, slot);
}

void ShowProjectDialog(Shared& s, SlotId slot, int16_t PrjLoadMode) {
    if (s.Dialogs != nullptr) s.Dialogs->ShowUserSavePrj(slot, PrjLoadMode);
}

std::array<uint8_t, kInitCfgSize> ToBytes(const InitCfgRec& cfg) {
    std::array<uint8_t, kInitCfgSize> out{};
    std::size_t pos = 0;
    auto put = [&](int16_t v) {
        // Unsigned, so a negative value splits by its bit pattern: -2 is 0xFFFE and is written as
        // FE, FF.
        const auto u = static_cast<uint16_t>(v);
        out[pos++] = static_cast<uint8_t>(u & 0xFF);
        out[pos++] = static_cast<uint8_t>(u >> 8);
    };
    put(cfg.ComPort);
    put(cfg.Medium);
    for (int16_t v : cfg.SingleIp) put(v);
    for (int16_t v : cfg.ScanFrom) put(v);
    for (int16_t v : cfg.ScanTo) put(v);
    return out;
}

std::size_t FromBytes(std::span<const uint8_t> bytes, InitCfgRec& cfg) {
    std::array<uint8_t, kInitCfgSize> raw{};  // what the input does not hold stays 0
    // Surplus input is ignored. Short input still sets every field: the bytes 01 00 05 give
    // ComPort 1, Medium 5 and 0 for the rest.
    const std::size_t n = bytes.size() < kInitCfgSize ? bytes.size() : kInitCfgSize;
    for (std::size_t i = 0; i < n; ++i) raw[i] = bytes[i];
    std::size_t pos = 0;
    auto get = [&]() {
        const auto u = static_cast<uint16_t>(raw[pos] | (raw[pos + 1] << 8));
        pos += 2;
        return static_cast<int16_t>(u);
    };
    cfg.ComPort = get();
    cfg.Medium = get();
    for (int16_t& v : cfg.SingleIp) v = get();
    for (int16_t& v : cfg.ScanFrom) v = get();
    for (int16_t& v : cfg.ScanTo) v = get();
    // The bytes taken from the input, below kInitCfgSize when it was short.
    return n;
}

}  // namespace sonvela
