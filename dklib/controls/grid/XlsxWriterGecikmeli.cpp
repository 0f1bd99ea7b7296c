/*
 * Defines, under libxlsxwriter's own names and C linkage, the functions of that library which the
 * program calls, so callers written against xlsxwriter.h link to these definitions. Each one
 * passes its arguments unchanged to the function of the same name obtained through DK_GECIKMELI
 * from one shared library object, and hands back its result, if it has one. No workbook state is
 * kept here: the pointers belong to the library and go straight through. A further library
 * function needs its own forwarder with the header's exact signature.
 */
#include "dklib/controls/grid/XlsxWriterGecikmeli.h"

#include "platform/rtl/GecikmeliKutuphane.h"

#include <xlsxwriter.h>

// The function-local static is built on the first call, once even with several threads, so
// forwarders called during static initialization still find it constructed.
TGecikmeliKutuphane &XlsxWriterKutuphanesi() {
  static TGecikmeliKutuphane K(MISAFIRA_XLSXWRITER_KUTUPHANESI);
  return K;
}

extern "C" void format_set_align(lxw_format *A1, uint8_t A2) {
  DK_GECIKMELI(XlsxWriterKutuphanesi(), format_set_align)(A1, A2);
}

extern "C" void format_set_bg_color(lxw_format *A1, lxw_color_t A2) {
  DK_GECIKMELI(XlsxWriterKutuphanesi(), format_set_bg_color)(A1, A2);
}

extern "C" void format_set_bold(lxw_format *A) {
  DK_GECIKMELI(XlsxWriterKutuphanesi(), format_set_bold)(A);
}

extern "C" void format_set_font_color(lxw_format *A1, lxw_color_t A2) {
  DK_GECIKMELI(XlsxWriterKutuphanesi(), format_set_font_color)(A1, A2);
}

extern "C" void format_set_font_name(lxw_format *A1, const char *A2) {
  DK_GECIKMELI(XlsxWriterKutuphanesi(), format_set_font_name)(A1, A2);
}

extern "C" void format_set_num_format(lxw_format *A1, const char *A2) {
  DK_GECIKMELI(XlsxWriterKutuphanesi(), format_set_num_format)(A1, A2);
}

extern "C" void format_set_num_format_index(lxw_format *A1, uint8_t A2) {
  DK_GECIKMELI(XlsxWriterKutuphanesi(), format_set_num_format_index)(A1, A2);
}

extern "C" void format_set_pattern(lxw_format *A1, uint8_t A2) {
  DK_GECIKMELI(XlsxWriterKutuphanesi(), format_set_pattern)(A1, A2);
}

// The text belongs to the library; callers must not free it.
extern "C" char *lxw_strerror(lxw_error A) {
  return DK_GECIKMELI(XlsxWriterKutuphanesi(), lxw_strerror)(A);
}

extern "C" lxw_format *workbook_add_format(lxw_workbook *A) {
  return DK_GECIKMELI(XlsxWriterKutuphanesi(), workbook_add_format)(A);
}

extern "C" lxw_worksheet *workbook_add_worksheet(lxw_workbook *A1, const char *A2) {
  return DK_GECIKMELI(XlsxWriterKutuphanesi(), workbook_add_worksheet)(A1, A2);
}

// Closing writes the file and frees the workbook with its sheets and formats, so none of those
// pointers may be used afterwards, even when an error is returned.
extern "C" lxw_error workbook_close(lxw_workbook *A) {
  return DK_GECIKMELI(XlsxWriterKutuphanesi(), workbook_close)(A);
}

extern "C" lxw_workbook *workbook_new(const char *A) {
  return DK_GECIKMELI(XlsxWriterKutuphanesi(), workbook_new)(A);
}

// A2 and A3 are the first and last column, zero-based and inclusive: 0 and 2 cover A to C.
extern "C" lxw_error worksheet_set_column(lxw_worksheet *A1, lxw_col_t A2, lxw_col_t A3, double A4, lxw_format *A5) {
  return DK_GECIKMELI(XlsxWriterKutuphanesi(), worksheet_set_column)(A1, A2, A3, A4, A5);
}

extern "C" lxw_error worksheet_write_blank(lxw_worksheet *A1, lxw_row_t A2, lxw_col_t A3, lxw_format *A4) {
  return DK_GECIKMELI(XlsxWriterKutuphanesi(), worksheet_write_blank)(A1, A2, A3, A4);
}

extern "C" lxw_error worksheet_write_boolean(lxw_worksheet *A1, lxw_row_t A2, lxw_col_t A3, int A4, lxw_format *A5) {
  return DK_GECIKMELI(XlsxWriterKutuphanesi(), worksheet_write_boolean)(A1, A2, A3, A4, A5);
}

extern "C" lxw_error worksheet_write_number(lxw_worksheet *A1, lxw_row_t A2, lxw_col_t A3, double A4, lxw_format *A5) {
  return DK_GECIKMELI(XlsxWriterKutuphanesi(), worksheet_write_number)(A1, A2, A3, A4, A5);
}

extern "C" lxw_error worksheet_write_string(lxw_worksheet *A1, lxw_row_t A2, lxw_col_t A3, const char *A4, lxw_format *A5) {
  return DK_GECIKMELI(XlsxWriterKutuphanesi(), worksheet_write_string)(A1, A2, A3, A4, A5);
}
