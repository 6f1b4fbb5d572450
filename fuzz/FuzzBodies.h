#pragma once
#include <cstddef>
#include <cstdint>

// The entry of each fuzz target: feeds the bytes to one parser as the file
// it reads, then uses what it built the way the game does. True when the
// parser accepted the input. See FuzzTargets() for the list.

bool FuzzXml(const uint8_t* data, size_t size);
bool FuzzSerializable(const uint8_t* data, size_t size);
bool FuzzTokenizer(const uint8_t* data, size_t size);
bool FuzzMilkshape(const uint8_t* data, size_t size);
bool FuzzPackage(const uint8_t* data, size_t size);

bool FuzzLevel(const uint8_t* data, size_t size);
bool FuzzGameDescription(const uint8_t* data, size_t size);
bool FuzzLevelList(const uint8_t* data, size_t size);
bool FuzzUserFiles(const uint8_t* data, size_t size);

bool FuzzHierarchy(const uint8_t* data, size_t size);
bool FuzzFont(const uint8_t* data, size_t size);
bool FuzzEmitter(const uint8_t* data, size_t size);
bool FuzzBeam(const uint8_t* data, size_t size);

bool FuzzShader(const uint8_t* data, size_t size);
bool FuzzShaderType(const uint8_t* data, size_t size);

bool FuzzTextureScript(const uint8_t* data, size_t size);
bool FuzzTexel(const uint8_t* data, size_t size);

bool FuzzSoundDefinition(const uint8_t* data, size_t size);
bool FuzzWave(const uint8_t* data, size_t size);
bool FuzzOgg(const uint8_t* data, size_t size);
