// Lock bookkeeping of the bank tables. Callers read it; the library itself never consults it.
#include "platform/os.h"
#include "banks/bank.h"

namespace orv {
namespace {
// Process-wide and unguarded, as the tables themselves belong to one thread each.
int gBankLockCount = 0;

// -1 names no table; other numbers outside the six tables make the calls do nothing.
bool KnownTableNumber(int t) { return t >= -1 && t < kBankTableCount; }
}  // namespace

int BankLockCount() { return gBankLockCount; }

}  // namespace orv

using namespace orv;

extern "C" int ORVANE_CDECL BankLockTable(AppContext* app, int t) {
    if (!app || !KnownTableNumber(t)) return 0;
    if (BankTable* table = BankTableOf(app, t)) table->flags |= BANK_TABLE_LOCKED;
    ++gBankLockCount;
    return 0;
}

extern "C" int ORVANE_CDECL BankUnlockTable(AppContext* app, int t) {
    if (!app || !KnownTableNumber(t)) return 0;
    if (BankTable* table = BankTableOf(app, t)) table->flags &= ~BANK_TABLE_LOCKED;
    if (gBankLockCount > 0) --gBankLockCount;
    os::CompactHeap();
    return 0;
}
