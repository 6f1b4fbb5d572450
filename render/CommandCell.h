#pragma once
#include <cstdint>
#include <cstring>

class CommandList;
class MeshInstance;

// Runs one compiled command for an item: reads the argument cells after the
// command cell at `pc` and moves `pc` past the command and all its argument
// cells (by 1 + their number); a Do that did not advance would run forever.
using DoFunction = void (*)(CommandList& list, uint32_t& pc, MeshInstance* item, uint32_t user);

// One cell of a compiled command list. A command cell holds the command's Do
// function and its user word; an argument cell holds one 32-bit value (a
// signed int, a float, an index, an OpenGL enumerant or one byte in the low
// 8 bits) and no function.
struct CommandCell {
    DoFunction function = nullptr;
    uint32_t user = 0;
    uint32_t value = 0;

    static CommandCell Command(DoFunction function, uint32_t user)
    {
        CommandCell cell;
        cell.function = function;
        cell.user = user;
        return cell;
    }
    static CommandCell UInt(uint32_t v)
    {
        CommandCell cell;
        cell.value = v;
        return cell;
    }
    static CommandCell Int(int32_t v) { return UInt(static_cast<uint32_t>(v)); }
    static CommandCell Float(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return UInt(bits);
    }
    // The low 8 bits of the value; the others are 0.
    static CommandCell Byte(int32_t v) { return UInt(static_cast<uint32_t>(v) & 0xFFu); }

    int32_t AsInt() const { return static_cast<int32_t>(value); }
    uint32_t AsUInt() const { return value; }
    float AsFloat() const
    {
        float f;
        std::memcpy(&f, &value, sizeof f);
        return f;
    }
};
