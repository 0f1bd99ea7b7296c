#pragma once
// The kinds of distinct values the usage statistics collect, and their names in table
// CUSTOMER_LOG.
#include <QString>

namespace DkAnalyzerGenelU {

enum TUniqueType {
  UT_yazarKasa,
  UT_efaturaEntegrator,
  UT_irsaliyeEntegrator,
  UT_mustahsilEntegrator,
  UT_efaturaXmlType,
  UT_winBitOs,
  UT_Terazi,
  UT_VTModuller,
};

// YAZARKASA, EENTEGRATOR, IRS_ENTEGRATOR, MUH_ENTEGRATOR, EENTEGRATOR_XML_TYPE, WINBITOS,
// TERAZI; UT_VTModuller has an empty name.
QString UniqueTypeName(TUniqueType AType);

} // namespace DkAnalyzerGenelU
