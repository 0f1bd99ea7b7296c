/*
 * Searches a class catalogue's entry lists by name and gathers overloaded methods into groups. The
 * four finders pass their own list and a name getter to one shared linear search. Grouping reads a
 * method list separately and changes none of its entries. Both hand out raw pointers that the
 * lists still own, so a result must not outlive its entry.
 */
#include "dklib/script/host/DkPsClassesU.h"

#include <algorithm>
#include <set>

namespace DkPsClasses {

const std::array<QString, 10> BaseTypeNames = {
    QStringLiteral("integer"),    QStringLiteral("char"),       QStringLiteral("extended"), QStringLiteral("string"),
    QStringLiteral("WideChar"),   QStringLiteral("AnsiString"), QStringLiteral("WideString"),
    QStringLiteral("variant"),    QStringLiteral("int64"),      QStringLiteral("UnicodeString")};

namespace {
template <class T, class N>
T *FindByName(const std::vector<std::unique_ptr<T>> &AList, const QString &AName, N ANameOf) {
  for (const auto &E : AList)
    if (ANameOf(*E).compare(AName, Qt::CaseInsensitive) == 0)
      return E.get();
  return nullptr;
}
} // namespace

TMethods *TClassInfo::FindMethod(const QString &AName) const {
  return FindByName(Methods, AName, [](const TMethods &M) { return M.MethodName; });
}
TClassField *TClassInfo::FindFields(const QString &AName) const {
  return FindByName(Fields, AName, [](const TClassField &F) { return F.FieldName; });
}
TProperty *TClassInfo::FindPropertys(const QString &AName) const {
  return FindByName(Propertys, AName, [](const TProperty &P) { return P.PropertyName; });
}
TEnumList *TClassInfo::FindEnum(const QString &AName) const {
  return FindByName(Enums, AName, [](const TEnumList &E) { return E.EnumName; });
}

void SimilarMethods(const std::vector<std::unique_ptr<TMethods>> &AMethods, TMethodSimilars &ASimilars) {
  // Upper-cased names already dealt with; without it, the second of three overloads would start
  // another, smaller group.
  std::set<QString> Handled;
  for (size_t I = 0; I < AMethods.size(); ++I) {
    const QString Name = AMethods[I]->MethodName.toUpper();
    if (Handled.count(Name))
      continue;
    std::vector<std::pair<QString, TMethods *>> Group;
    // Scanning from I + 1 is enough, because an earlier namesake would have put the name in
    // Handled.
    for (size_t J = I + 1; J < AMethods.size(); ++J)
      if (AMethods[J]->MethodName.toUpper() == Name)
        Group.emplace_back(QString::number(AMethods[J]->ParamsCount), AMethods[J].get());
    if (!Group.empty()) {
      // The first method goes in front so that the stable sort keeps catalogue order among equal
      // counts: counts 2, 10, 2 give 10, first 2, second 2.
      Group.insert(Group.begin(), {QString::number(AMethods[I]->ParamsCount), AMethods[I].get()});
      std::stable_sort(Group.begin(), Group.end(), [](const auto &A, const auto &B) {
        return A.first.compare(B.first, Qt::CaseInsensitive) < 0;
      });
      std::vector<TMethods *> G;
      for (const auto &E : Group)
        G.push_back(E.second);
      ASimilars.push_back(std::move(G));
    }
    Handled.insert(Name);
  }
}

} // namespace DkPsClasses
