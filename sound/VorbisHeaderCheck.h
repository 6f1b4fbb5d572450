#pragma once
#include <cstddef>
#include <string>

namespace sound {

// Reads the three header packets of the first Vorbis stream in an Ogg file
// and checks the parameters that the decoder relies on without testing them
// itself: a codebook of no dimensions, or a residue or floor naming books
// that cannot serve it, makes the decoder divide by zero or loop for ever
// while it plays. The check runs before the stream is opened.
class VorbisHeaderCheck {
public:
    enum Result {
        kNotVorbis,   // no Vorbis stream begins in the bytes
        kUndecodable, // a Vorbis stream whose setup the decoder cannot use
        kDecodable,
    };
    // Checks the setup header of every Vorbis stream that begins in the
    // bytes (each link of a chained file); for kUndecodable `fault` says
    // what is wrong.
    static Result Check(const unsigned char* bytes, size_t size, std::string& fault);

    // The setup header (packet type 5) alone, for a stream of `channels`:
    // true when every codebook, floor, residue, mapping and mode is one the
    // decoder can use.
    static bool IsDecodableSetup(const unsigned char* packet, size_t size, int channels, std::string& fault);
};

} // namespace sound
