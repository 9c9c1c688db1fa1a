// The list command: every record, by either key or in slot order, to the
// list window or to the printer.
#include "card_file.h"
#include "parta/cp866.h"
#include "parta/crt.h"
#include "parta/dos.h"
#include "parta/keys.h"
#include "parta/printer.h"
#include "screen.h"

namespace parta::cardfile {
namespace {

enum TargetItem { kScreenItem, kPrinterItem, kTargetExitItem };
enum OrderItem { kPrimaryOrder, kSecondaryOrder, kSlotOrder, kOrderExitItem };

constexpr int kSlotDelayMs = 200;
constexpr int kLineDelayMs = 70;

// Row 25 while the list runs; the list window's cursor stays where it was.
void ShowListStatus(bool paused) {
  const int x = crt::WhereX(), y = crt::WhereY();
  UseWindow(Area::kScreen);
  SetColors(kWhite, kBlack);
  crt::GotoXY(1, 25);
  crt::ClrEol();
  SetColors(kBlack, kWhiteBackground);
  crt::Write(paused ? " SPACE - продолжение "_cp : " SPACE - пауза "_cp);
  SetColors(kWhite, kRed);
  crt::Write(" Esc - Выход"_cp);
  UseWindow(Area::kList);
  SetColors(kWhite, kBlue);
  crt::GotoXY(x, y);
}

class RecordSource {
 public:
  RecordSource(CardFile& cf, int order)
      : cf_(cf), order_(order), last_slot_(cf.engine.TotalSlots(cf.data) - 1) {
    cf.engine.RewindIndex(cf.primary);
    cf.engine.RewindIndex(cf.secondary);
  }

  // The next record, false when the list is exhausted.
  bool Next(Record& record) {
    Engine& e = cf_.engine;
    if (order_ == kSlotOrder) {
      do {
        if (slot_ >= last_slot_) return false;
        e.GetRec(cf_.data, ++slot_, record);
      } while (record[0] | record[1] | record[2] | record[3]);
      crt::Delay(kSlotDelayMs);
      return true;
    }
    KeyIndex& ix = order_ == kPrimaryOrder ? cf_.primary : cf_.secondary;
    std::int32_t rec_no = 0;
    Cp866Text key;
    e.NextKey(ix, rec_no, key);
    if (!e.ResultOK()) return false;
    e.GetRec(cf_.data, rec_no, record);
    return true;
  }

 private:
  CardFile& cf_;
  int order_;
  std::int32_t last_slot_;
  std::int32_t slot_ = 0;
};

void RunList(CardFile& cf, bool to_printer, int order) {
  UseWindow(Area::kScreen);
  SetColors(kWhite, kBlack);
  crt::ClrScr();
  DrawFramedWindow(1, 1, 79, 24, cf.card.texts.list_title);
  UseWindow(Area::kList);
  SetColors(kWhite, kBlue);
  bool paused = false;
  ShowListStatus(paused);
  RecordSource source(cf, order);
  Record record = EmptyRecord(cf.card);
  for (;;) {
    if (crt::KeyPressed()) {
      // A whole key: the scan code of an extended one is no key of its own.
      const PressedKey key = ReadWholeKey();
      if (key.Is(keys::kEsc)) break;
      if (key.Is(keys::kSpace)) {
        paused = !paused;
        ShowListStatus(paused);
      }
    }
    if (paused) continue;
    if (!source.Next(record)) break;
    const std::string line = cf.card.list_line(record);
    if (to_printer) {
      // A printer that is not ready ends the program; every change is on disk by then.
      if (const int rc = lpt::WriteLn(Cp866View::FromBytes(line))) {
        FlushAll(cf);
        dos::RunError(rc, "LPT1");
      }
    } else {
      crt::WriteLn(Cp866View::FromBytes(line));
      crt::Delay(kLineDelayMs);
    }
  }
  if (to_printer) {
    lpt::EndJob();
    return;
  }
  UseWindow(Area::kScreen);
  SetColors(kWhite, kRed);
  crt::GotoXY(1, 25);
  crt::Write(Cp866Text(79, ' '));
  crt::GotoXY(1, 25);
  crt::Write("Нажмите любую клавишу для продолжения"_cp);
  static_cast<void>(ReadCode());  // any key
  crt::Window(1, 1, 79, 24);
  SetColors(kWhite, kBlack);
  crt::ClrScr();
  UseWindow(Area::kScreen);
}

}  // namespace

void ListCommand(CardFile& cf) {
  for (;;) {
    int target = kScreenItem;
    if (RunMenu(cf.target_menu, target) == kTargetExitItem) return;
    int order = kPrimaryOrder;
    if (RunMenu(cf.order_menu, order) == kOrderExitItem) continue;
    RunList(cf, target == kPrinterItem, order);
    return;
  }
}

}  // namespace parta::cardfile
