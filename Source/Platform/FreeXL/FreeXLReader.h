// The reader of binary workbooks (".xls") over libfreexl (Platform/FreeXL).
//
// Every worksheet is read whole: texts as they are (without surrounding
// blanks), integers and doubles in their General form, dates
// "yyyy-mm-dd", date-times "yyyy-mm-ddThh:nn:ssZ" (the date alone at
// midnight) and times "hh:nn:ssZ". A worksheet whose stated size exceeds
// the workbook limits is refused before any cell is read.
#pragma once

#include "Tables/Workbook_y.h"

void RegisterFreeXLReader();
void UnregisterFreeXLReader();
