#include "dklib/dkmailer/DkAnalyzerGenelU.h"

namespace DkAnalyzerGenelU {

QString UniqueTypeName(TUniqueType AType) {
  switch (AType) {
  case UT_yazarKasa:
    return QStringLiteral("YAZARKASA");
  case UT_efaturaEntegrator:
    return QStringLiteral("EENTEGRATOR");
  case UT_irsaliyeEntegrator:
    return QStringLiteral("IRS_ENTEGRATOR");
  case UT_mustahsilEntegrator:
    return QStringLiteral("MUH_ENTEGRATOR");
  case UT_efaturaXmlType:
    return QStringLiteral("EENTEGRATOR_XML_TYPE");
  case UT_winBitOs:
    return QStringLiteral("WINBITOS");
  case UT_Terazi:
    return QStringLiteral("TERAZI");
  case UT_VTModuller:
    break;
  }
  return QString();
}

} // namespace DkAnalyzerGenelU
