#include "link/commands.h"

#include "shell/device_types.h"

namespace sonvela {

ReplyRule ReplyFor(uint8_t code, uint8_t p3, int16_t devType) {
    switch (code) {
    case CmdReadImageBlock:
    case CmdReadMemBlock:
        return {static_cast<int16_t>(p3 + 5), 20000, true};
    case CmdReadMeters:
        return {static_cast<int16_t>(TypeRow(devType).Meter.length), 3000, true};
    case 6: case 15: case 24: case 27: case 30: case 31: case 33: case 34: case 36:
    case 37: case 41: case 42: case 49: case 54: case 55: case 92: case 94:
        return {13, 20000, true};
    case CmdProbe860: case CmdProbe240:
    case 0: case 50: case 51: case 52: case 53: case 56: case 58:
        return {13, 5000, true};
    case CmdNoReply:
        return {0, 0, false};
    case 18: case 19: case 20: case 23: case 39:
        return {13, 2000, true};
    default:
        return {13, 5000, true};
    }
}

} // namespace sonvela
