// Kept apart from CheckLister.cpp so that the list logic links without the
// table catalogue.
#include "shell/CheckLister.h"
#include "storage/EdbTables.h"

void FillTableCheckList(TCheckLister &lister) {
    FillTableCheckList(lister, [](int index) { return TableName(index, false); });
}
