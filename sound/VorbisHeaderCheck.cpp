/*
 * Walks the Ogg pages of a file in memory, gathers the first three packets of each logical stream
 * and parses the third, the Vorbis setup header, bit by bit. Check splits the file with libogg and
 * hands each setup packet to IsDecodableSetup, which reads codebooks, floors, residues, mappings
 * and modes in packet order; a later section may only refer to an earlier one, so the counts it is
 * tested against are already known. One BitReader carries the position through all the section
 * readers, which must consume exactly the bits of their section, even those they do not test. The
 * first fault ends the parse and leaves its text in the caller's string.
 */
#include "sound/VorbisHeaderCheck.h"

#include <ogg/ogg.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <algorithm>
#include <vector>

namespace sound {

namespace {

// Vorbis packs fields from the least significant bit of each byte up.
class BitReader {
public:
    BitReader(const unsigned char* bytes, size_t size) : m_bytes(bytes), m_bits(uint64_t(size) * 8) {}

    // False once a read runs past the packet; later reads give 0.
    bool Ok() const { return m_ok; }
    uint64_t Left() const { return m_ok ? m_bits - m_at : 0; }

    uint32_t Read(int count)
    {
        // Compared with what is left rather than by adding to m_at, which never passes m_bits, so
        // the subtraction cannot wrap. Once this fails the reader stays failed, which lets callers
        // read several fields and test Ok once.
        if (!m_ok || uint64_t(count) > m_bits - m_at) {
            m_ok = false;
            return 0;
        }
        uint32_t value = 0;
        // The first bit read becomes bit 0 of the value: from a byte 0x05, Read(3) gives 5. A
        // count of 0 reads nothing and gives 0.
        for (int i = 0; i < count; ++i, ++m_at)
            value |= uint32_t((m_bytes[m_at >> 3] >> (m_at & 7)) & 1) << i;
        return value;
    }
    void Skip(uint64_t count)
    {
        if (!m_ok || count > m_bits - m_at)
            m_ok = false;
        else
            m_at += count;
    }

private:
    const unsigned char* m_bytes;
    uint64_t m_bits;
    uint64_t m_at = 0;
    bool m_ok = true;
};

// The number of bits needed to write the value: ILog(0) is 0, ILog(5) is 3 and ILog(8) is 4.
int ILog(uint32_t value)
{
    int bits = 0;
    for (; value; value >>= 1)
        ++bits;
    return bits;
}

// The greatest r with r^dimensions <= entries.
uint32_t Lookup1Values(uint32_t entries, uint32_t dimensions)
{
    auto fits = [&](uint64_t r) {
        uint64_t power = 1;
        for (uint32_t i = 0; i < dimensions; ++i) {
            // The power is at most entries before each step, so with 24-bit entries the product
            // stays far below 64 bits. For r of 2 or more the loop leaves after at most 24 steps,
            // however many dimensions there are.
            power *= r;
            if (power > entries)
                return false;
        }
        return true;
    };
    uint32_t low = 1, high = entries; // fits(1) always holds
    while (low < high) {
        // Rounded up, so that low = mid always moves forward; rounded down, low and high one apart
        // would loop for ever. For 100 entries and 2 dimensions the search ends at 10.
        const uint32_t mid = low + (high - low + 1) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

struct Codebook {
    uint32_t dimensions = 0;
    uint32_t entries = 0;
    uint32_t lookupType = 0;
};

bool Fail(std::string& fault, const std::string& what)
{
    fault = what;
    return false;
}

bool ReadCodebook(BitReader& bits, Codebook& book, std::string& fault)
{
    if (bits.Read(24) != 0x564342)
        return Fail(fault, "codebook without its sync pattern");
    book.dimensions = bits.Read(16);
    book.entries = bits.Read(24);
    if (!bits.Ok())
        return Fail(fault, "codebook cut short");
    if (book.dimensions == 0)
        return Fail(fault, "codebook of no dimensions");
    if (book.entries == 0)
        return Fail(fault, "codebook of no entries");
    // 8 dimensions (4 bits) with 1048576 entries (21 bits) make 25 and are refused.
    if (ILog(book.dimensions) + ILog(book.entries) > 24)
        return Fail(fault, "codebook too large");
    // The codeword lengths must make a complete prefix code (or name a
    // single entry): the decoder drops a book of any other lengths yet goes
    // on decoding with it, and divides by its dimensions, then zero.
    uint64_t kraft = 0; // the code space taken, in units of 2^-32
    uint32_t used = 0;
    auto take = [&](uint32_t length, uint64_t count) {
        // A code of length n takes 2^(32-n) units. Lengths 1, 2 and 2 take 2^31 + 2^30 + 2^30 =
        // 2^32, exactly the whole space. The length must be 1 to 32 here.
        kraft += count << (32 - length);
        used += uint32_t(count);
    };
    if (bits.Read(1)) { // ordered lengths
        uint32_t entry = 0;
        uint32_t length = bits.Read(5) + 1;
        while (bits.Ok() && entry < book.entries) {
            // Ordered books give the number of entries for each length in turn, in a field that
            // narrows as fewer entries remain. A count of 0 is allowed; the loop still ends,
            // because the length grows each time and 33 is refused.
            const uint32_t count = bits.Read(ILog(book.entries - entry));
            if (entry + count > book.entries || length > 32)
                return Fail(fault, "codebook lengths out of order");
            take(length, count);
            entry += count;
            ++length;
        }
    } else {
        const bool sparse = bits.Read(1) != 0;
        // Each entry takes at least one bit: a count past the packet is cut short.
        if (book.entries > bits.Left())
            return Fail(fault, "codebook cut short");
        for (uint32_t i = 0; i < book.entries && bits.Ok(); ++i)
            if (!sparse || bits.Read(1))
                take(bits.Read(5) + 1, 1);
    }
    if (!bits.Ok())
        return Fail(fault, "codebook cut short");
    // Less than 2^32 leaves bit patterns with no entry, more means that codes overlap.
    if (used > 1 && kraft != (uint64_t(1) << 32))
        return Fail(fault, "codebook lengths are no complete code");
    book.lookupType = bits.Read(4);
    if (book.lookupType > 2)
        return Fail(fault, "codebook of an unknown lookup type");
    if (book.lookupType != 0) {
        bits.Skip(64);
        const uint32_t valueBits = bits.Read(4) + 1;
        bits.Read(1);
        // Type 1 stores one short list of values shared by all dimensions, type 2 a value for each
        // dimension of each entry. With 100 entries, 2 dimensions and 4 bits a value, that is 40
        // bits against 800.
        const uint64_t values = book.lookupType == 1 ? Lookup1Values(book.entries, book.dimensions)
                                                     : uint64_t(book.entries) * book.dimensions;
        if (values * valueBits > bits.Left())
            return Fail(fault, "codebook cut short");
        bits.Skip(values * valueBits);
    }
    return bits.Ok() || Fail(fault, "codebook cut short");
}

// Reads one floor and leaves the reader at the next. Running out of bits is not reported here: the
// reads then give 0, and ReadResidue, which always follows, finds Ok false.
bool ReadFloor(BitReader& bits, const std::vector<Codebook>& books, std::string& fault)
{
    const uint32_t type = bits.Read(16);
    auto usable = [&](uint32_t book) { return book < books.size(); };
    if (type == 0) {
        bits.Skip(8 + 16 + 16 + 6 + 8);
        const uint32_t count = bits.Read(4) + 1;
        for (uint32_t i = 0; i < count; ++i)
            if (!usable(bits.Read(8)))
                return Fail(fault, "floor names a missing codebook");
        return true;
    }
    if (type != 1)
        return Fail(fault, "floor of an unknown type");
    const uint32_t partitions = bits.Read(5);
    uint32_t partitionClass[32];
    // Stays -1 without partitions, and then no class is read.
    int maxClass = -1;
    for (uint32_t i = 0; i < partitions; ++i) {
        partitionClass[i] = bits.Read(4);
        maxClass = std::max(maxClass, int(partitionClass[i]));
    }
    uint32_t dimensions[16] = {};
    // The packet describes each class up to the highest one used, including those no partition
    // names, so all must be read to keep the position.
    for (int c = 0; c <= maxClass; ++c) {
        dimensions[c] = bits.Read(3) + 1;
        const uint32_t subclasses = bits.Read(2);
        if (subclasses != 0) {
            const uint32_t master = bits.Read(8);
            if (!usable(master))
                return Fail(fault, "floor names a missing codebook");
        }
        for (uint32_t j = 0; j < (1u << subclasses); ++j) {
            // Stored one higher than the book's index, with 0 for no book.
            const uint32_t book = bits.Read(8);
            if (book != 0 && !usable(book - 1))
                return Fail(fault, "floor names a missing codebook");
        }
    }
    bits.Read(2);
    const uint32_t rangeBits = bits.Read(4);
    uint64_t values = 0;
    // Partitions of classes 0, 1 and 1 with dimensions 2 and 3 make 2 + 3 + 3 = 8 values; at 7
    // bits each, 56 bits are skipped.
    for (uint32_t i = 0; i < partitions; ++i)
        values += dimensions[partitionClass[i]];
    bits.Skip(values * rangeBits);
    return true;
}

bool ReadResidue(BitReader& bits, const std::vector<Codebook>& books, std::string& fault)
{
    if (bits.Read(16) > 2)
        return Fail(fault, "residue of an unknown type");
    const uint32_t begin = bits.Read(24);
    const uint32_t end = bits.Read(24);
    bits.Read(24); // partition size - 1: never zero
    const uint32_t classifications = bits.Read(6) + 1;
    const uint32_t classbook = bits.Read(8);
    if (!bits.Ok())
        return Fail(fault, "residue cut short");
    if (begin > end)
        return Fail(fault, "residue ends before it begins");
    if (classbook >= books.size())
        return Fail(fault, "residue names a missing codebook");
    // Every class number the classbook gives must be one of the classifications.
    uint64_t combinations = 1;
    for (uint32_t i = 0; i < books[classbook].dimensions; ++i) {
        // 10 classifications and a classbook of 2 dimensions need 100 entries. Leaving at the
        // first excess also keeps the product from overflowing.
        combinations *= classifications;
        if (combinations > books[classbook].entries)
            return Fail(fault, "residue classbook too small for its classifications");
    }
    uint32_t cascade[64];
    for (uint32_t i = 0; i < classifications; ++i) {
        const uint32_t low = bits.Read(3);
        const uint32_t high = bits.Read(1) ? bits.Read(5) : 0;
        // One bit for each of 8 stages: low 5 and high 2 give 21, so stages 0, 2 and 4 each have a
        // book. The masks of all classes come before the first book number, hence the two loops.
        cascade[i] = high * 8 + low;
    }
    for (uint32_t i = 0; i < classifications; ++i)
        for (int stage = 0; stage < 8; ++stage) {
            if (!(cascade[i] & (1u << stage)))
                continue;
            const uint32_t book = bits.Read(8);
            // Tested before the book number, since a failed read gives 0, which would pass for
            // book 0.
            if (!bits.Ok())
                return Fail(fault, "residue cut short");
            if (book >= books.size())
                return Fail(fault, "residue names a missing codebook");
            if (books[book].lookupType == 0)
                return Fail(fault, "residue names a codebook without values");
        }
    return bits.Ok() || Fail(fault, "residue cut short");
}

bool ReadMapping(BitReader& bits, int channels, uint32_t floors, uint32_t residues, std::string& fault)
{
    if (bits.Read(16) != 0)
        return Fail(fault, "mapping of an unknown type");
    const uint32_t submaps = bits.Read(1) ? bits.Read(4) + 1 : 1;
    if (bits.Read(1)) {
        const uint32_t steps = bits.Read(8) + 1;
        // 6 channels need ILog(5) = 3 bits. For mono the width is 0, both numbers read as 0, and
        // the coupling is refused as a channel paired with itself.
        const int width = ILog(uint32_t(channels - 1));
        for (uint32_t i = 0; i < steps; ++i) {
            const uint32_t magnitude = bits.Read(width), angle = bits.Read(width);
            if (magnitude == angle || magnitude >= uint32_t(channels) || angle >= uint32_t(channels))
                return Fail(fault, "mapping couples channels the stream lacks");
        }
    }
    if (bits.Read(2) != 0)
        return Fail(fault, "mapping with reserved bits set");
    if (submaps > 1)
        for (int c = 0; c < channels; ++c)
            if (bits.Read(4) >= submaps)
                return Fail(fault, "mapping names a missing submap");
    for (uint32_t i = 0; i < submaps; ++i) {
        bits.Read(8);
        if (bits.Read(8) >= floors || bits.Read(8) >= residues)
            return Fail(fault, "mapping names a missing floor or residue");
    }
    return bits.Ok() || Fail(fault, "mapping cut short");
}

bool IsHeader(const ogg_packet& packet, int type)
{
    return packet.bytes >= 7 && packet.packet[0] == type && std::memcmp(packet.packet + 1, "vorbis", 6) == 0;
}

} // namespace

bool VorbisHeaderCheck::IsDecodableSetup(const unsigned char* packet, size_t size, int channels, std::string& fault)
{
    if (size < 7 || packet[0] != 5 || std::memcmp(packet + 1, "vorbis", 6) != 0)
        return Fail(fault, "no setup header");
    if (channels < 1)
        return Fail(fault, "stream of no channels");
    BitReader bits(packet + 7, size - 7);
    // Between 1 and 256 books, so index 0 exists even when the reader has failed.
    std::vector<Codebook> books(bits.Read(8) + 1);
    for (Codebook& book : books)
        if (!ReadCodebook(bits, book, fault))
            return false;
    const uint32_t times = bits.Read(6) + 1;
    for (uint32_t i = 0; i < times; ++i)
        if (bits.Read(16) != 0)
            return Fail(fault, "time domain of an unknown type");
    const uint32_t floors = bits.Read(6) + 1;
    for (uint32_t i = 0; i < floors; ++i)
        if (!ReadFloor(bits, books, fault))
            return false;
    const uint32_t residues = bits.Read(6) + 1;
    for (uint32_t i = 0; i < residues; ++i)
        if (!ReadResidue(bits, books, fault))
            return false;
    const uint32_t mappings = bits.Read(6) + 1;
    for (uint32_t i = 0; i < mappings; ++i)
        if (!ReadMapping(bits, channels, floors, residues, fault))
            return false;
    const uint32_t modes = bits.Read(6) + 1;
    for (uint32_t i = 0; i < modes; ++i) {
        bits.Read(1);
        if (bits.Read(16) != 0 || bits.Read(16) != 0)
            return Fail(fault, "mode of an unknown window or transform");
        if (bits.Read(8) >= mappings)
            return Fail(fault, "mode names a missing mapping");
    }
    // The closing bit must be set. A failed reader gives 0, so a shortfall that went unnoticed in
    // the modes is caught here.
    if (bits.Read(1) != 1 || !bits.Ok())
        return Fail(fault, "setup header cut short");
    return true;
}

VorbisHeaderCheck::Result VorbisHeaderCheck::Check(const unsigned char* bytes, size_t size, std::string& fault)
{
    // Every logical stream of the file, chained or not: the decoder reads the
    // headers of each link it plays.
    struct Link {
        ogg_stream_state state;
        int headers = 0;
        int channels = 0;
        bool done = false;
    };
    // Held by pointer so that a growing vector does not move the libogg state.
    std::vector<std::unique_ptr<Link>> links;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    if (char* buffer = ogg_sync_buffer(&sync, long(size))) {
        std::memcpy(buffer, bytes, size);
        ogg_sync_wrote(&sync, long(size));
    }
    Result result = kNotVorbis;
    // IsDecodableSetup writes the text only when it fails, so this one remains for kDecodable too;
    // the result, not the text, tells the outcome.
    fault = "no Vorbis headers";
    ogg_page page;
    while (result != kUndecodable && ogg_sync_pageout(&sync, &page) == 1) {
        if (ogg_page_bos(&page)) {
            links.push_back(std::make_unique<Link>());
            ogg_stream_init(&links.back()->state, ogg_page_serialno(&page));
        }
        for (auto& link : links) {
            // Each page is offered to every open link; libogg refuses a page whose serial number
            // is not the stream's own.
            if (link->done || ogg_stream_pagein(&link->state, &page) != 0)
                continue;
            ogg_packet packet;
            int got;
            while (!link->done && (got = ogg_stream_packetout(&link->state, &packet)) != 0) {
                if (got < 0)
                    continue; // a lost packet: the decoder finds the gap itself
                // The first packet tells the codec and the channel count, the second is only
                // counted, and the third is the setup header.
                if (link->headers == 0) {
                    link->done = !IsHeader(packet, 1) || packet.bytes < 30; // another codec
                    link->channels = link->done ? 0 : packet.packet[11];
                } else if (link->headers == 2) {
                    link->done = true;
                    if (!IsDecodableSetup(packet.packet, size_t(packet.bytes), link->channels, fault))
                        result = kUndecodable;
                    else if (result == kNotVorbis)
                        result = kDecodable;
                }
                ++link->headers;
            }
        }
    }
    for (auto& link : links)
        ogg_stream_clear(&link->state);
    ogg_sync_clear(&sync);
    return result;
}

} // namespace sound
