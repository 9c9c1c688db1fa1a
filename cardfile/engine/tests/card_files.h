// A phone list's three files and the program's steps on them, for the tests
// of failures, repairs and locks: every change is flushed, data file first,
// and the start repairs what it can as the programs do.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine_harness.h"

namespace parta::cardfile::test {

struct CardFiles {
  explicit CardFiles(Engine& engine) : e(engine) {}
  Engine& e;
  RecordFile data;
  KeyIndex codes;
  KeyIndex names;
  std::map<int, std::int32_t> slot_of;  // card number -> slot, of the cards added here

  bool Open() {
    e.OpenFile(data, "CUSPR.DAT", kCardSize);
    if (!e.ResultOK()) return false;
    e.OpenIndex(codes, kPhoneCodes);
    if (!e.ResultOK()) return false;
    e.OpenIndex(names, kPhoneNames);
    return e.ResultOK();
  }
  void Make() {
    e.MakeFile(data, "CUSPR.DAT", kCardSize);
    e.MakeIndex(codes, kPhoneCodes);
    e.MakeIndex(names, kPhoneNames);
    FlushAll();
  }
  // The start of a program that repairs what it can.
  struct Start {
    ChainRepair chain;
    IndexRepair codes = IndexRepair::kSound, names = IndexRepair::kSound;
  };
  Start OpenRepairing() {
    Start s;
    s.chain = e.OpenFileRepairing(data, "CUSPR.DAT", kCardSize);
    EXPECT_TRUE(e.ResultOK());
    if (s.chain.rebuilt) {
      // After a new chain an index may name free slots: both are made anew,
      // and a refused key shows in the checks that follow.
      static_cast<void>(e.RebuildIndex(data, codes, kPhoneCodes, CodeOf));
      static_cast<void>(e.RebuildIndex(data, names, kPhoneNames, NameOf));
      s.codes = s.names = IndexRepair::kDamaged;
    } else {
      s.codes = e.OpenIndexRepairing(data, codes, kPhoneCodes, CodeOf);
      s.names = e.OpenIndexRepairing(data, names, kPhoneNames, NameOf);
    }
    return s;
  }
  void FlushAll() {
    e.FlushFile(data);
    e.FlushIndex(codes);
    e.FlushIndex(names);
  }
  void AddUnflushed(int i) {
    std::int32_t rec = 0;
    e.AddRec(data, rec, Card(i));
    Cp866Text key = Cp866Text::FromBytes(CardCode(i));
    e.AddKey(codes, rec, key);
    key.bytes() = CardName(i);
    e.AddKey(names, rec, key);
    slot_of[i] = rec;
  }
  void Add(int i) {
    AddUnflushed(i);
    FlushAll();
  }
  void Delete(int i) {
    std::int32_t rec = 0;
    Cp866Text key = Cp866Text::FromBytes(CardCode(i));
    e.DeleteKey(codes, rec, key);
    key.bytes() = CardName(i);
    e.DeleteKey(names, rec, key);
    e.DeleteRec(data, rec);
    FlushAll();
    slot_of.erase(i);
  }
  void Close() {
    e.CloseFile(data);
    e.CloseIndex(codes);
    e.CloseIndex(names);
  }
  // The cards the code index finds, each checked against its record.
  std::vector<int> Cards() {
    std::vector<int> cards;
    std::int32_t rec = 0;
    Cp866Text key;
    std::vector<std::uint8_t> record(kCardSize);
    e.RewindIndex(codes);
    for (e.NextKey(codes, rec, key); e.ResultOK(); e.NextKey(codes, rec, key)) {
      const int card = std::stoi(key.bytes().substr(1));
      e.GetRec(data, rec, record);
      EXPECT_EQ(record, Card(card)) << key.bytes();
      cards.push_back(card);
    }
    return cards;
  }
};

}  // namespace parta::cardfile::test
