#pragma once
// The pages of a database file that something changed: compared page by page with a copy
// taken before, leaving out the two kinds every attachment writes (the header with its
// attachment and transaction counters, and the transaction inventory), so that a file
// that was only opened and read compares equal.
#include <QByteArray>
#include <QStringList>

namespace Testing {

// "page <n> (type <t>)" for every page that differs; "size <a> -> <b>" first when the
// sizes differ.
inline QStringList ChangedDatabasePages(const QByteArray &ABefore, const QByteArray &AAfter, int APageSize = 8192) {
  constexpr char CHeader = 1, CTransactions = 3;
  QStringList R;
  if (ABefore.size() != AAfter.size())
    R << QStringLiteral("size %1 -> %2").arg(ABefore.size()).arg(AAfter.size());
  const qsizetype Pages = qMin(ABefore.size(), AAfter.size()) / APageSize;
  for (qsizetype P = 0; P < Pages; ++P) {
    const QByteArray A = ABefore.mid(P * APageSize, APageSize);
    const QByteArray B = AAfter.mid(P * APageSize, APageSize);
    if (A == B || (A[0] == B[0] && (A[0] == CHeader || A[0] == CTransactions)))
      continue;
    R << QStringLiteral("page %1 (type %2)").arg(P).arg(int(A[0]));
  }
  return R;
}

} // namespace Testing
