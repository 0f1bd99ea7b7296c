#pragma once
// A workbook of texts for the workbook component's tests, written with libxlsxwriter (no
// office): each {row, column, text}, 1-based, on a sheet "Birinci", and when asked a second
// sheet "İkinci" with "ikinci" in B2. False when the file could not be written.
#include <QFile>
#include <QString>

#include <xlsxwriter.h>

#include <initializer_list>
#include <tuple>

inline bool MetinKitabiYaz(const QString &APath, std::initializer_list<std::tuple<int, int, const char *>> AHucreler,
                           bool AIkinciSayfa) {
  lxw_workbook *Wb = workbook_new(QFile::encodeName(APath).constData());
  if (!Wb)
    return false;
  lxw_worksheet *Ws = workbook_add_worksheet(Wb, "Birinci");
  for (const auto &[Satir, Sutun, Metin] : AHucreler)
    worksheet_write_string(Ws, lxw_row_t(Satir - 1), lxw_col_t(Sutun - 1), Metin, nullptr);
  if (AIkinciSayfa)
    worksheet_write_string(workbook_add_worksheet(Wb, "İkinci"), 1, 1, "ikinci", nullptr);
  return workbook_close(Wb) == LXW_NO_ERROR;
}
