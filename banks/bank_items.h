// Freeing one item of a bank table, with what the item owns outside the table.
#pragma once

#include "orvane/banks.h"

namespace orv {

// A driver copy (table 4) releases its driver surface first; other items are plain blocks.
void FreeBankItem(int table, BankItemHeader* item);
void FreeBankTable(AppContext* app, int table);

}  // namespace orv
