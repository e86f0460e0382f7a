// Freeing items, with what a driver copy owns outside its table.
#include <stdlib.h>

#include "orvane/surface.h"
#include "banks/bank.h"
#include "banks/bank_items.h"

namespace orv {

void FreeBankItem(int table, BankItemHeader* item) {
    if (!item) return;
    if (table == BANK_TABLE_DRIVER_COPIES) {
        auto* copy = reinterpret_cast<DriverCopyItem*>(item);
        if (copy->surface) copy->surface->Release();
    }
    free(item);
}

}  // namespace orv
