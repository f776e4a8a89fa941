// Reads one MS-NRBF stream back into a save-record graph, defensively: a save
// file may be truncated by a crash, damaged on disk or not ours at all, and
// none of that may crash the game. Anything outside the records our saves use,
// a class whose member list differs from the one expected, a truncated or
// over-long stream, an absurd length or count, a dangling reference or a chain
// of references back to itself comes back as an Error; the reader never reads
// past the end and never allocates more than the limits allow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/serial/class_layout.h"
#include "engine/serial/record_graph.h"
#include "engine/serial/result.h"

namespace gs::serial {

// Bounds that keep a hostile file from costing more than a real save could:
// our largest record, GameData, is under a kilobyte, with a dozen objects,
// arrays of at most 40 and about a hundred values. Within these defaults a
// read never holds more than a few tens of megabytes, whatever the input.
struct ReadLimits {
  std::size_t maxInputBytes = 1 << 20;    // [Limit: bytes] longer streams are refused unread
  std::int32_t maxArrayLength = 1 << 16;  // [Limit: elements per array]
  std::int32_t maxStringBytes = 1 << 16;  // [Limit: UTF-8 bytes per string or name]
  std::int32_t maxMembers = 1024;         // [Limit: members per class]
  std::int32_t maxObjects = 1 << 16;      // [Limit: objects, arrays and strings per stream]
  std::int32_t maxValues = 1 << 16;  // [Limit: members and array elements per stream, all objects together]
  // Every object holds its own copy of its class name and its members' names
  // and type names, though the stream carries them once per class: this
  // bounds the copies.
  std::int32_t maxNameBytes = 1 << 20;  // [Limit: bytes of class and member names, all objects together]
  int maxNesting = 32;                  // [Limit: records written inside other records]
};

// Reads a stream whose root is an object of `expected.rootClass` and whose
// classes all have exactly the member lists `expected` states, whatever
// code library the file names for them.
Result<Graph> readNrbf(std::span<const std::uint8_t> bytes, const RecordSchema& expected,
                       const ReadLimits& limits = {});

// Reads any stream made of the records our saves use, whatever its classes:
// for tools that show a file without knowing which record it holds.
Result<Graph> readAnyNrbf(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

}  // namespace gs::serial
