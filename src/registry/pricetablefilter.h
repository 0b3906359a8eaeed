#pragma once

#include <QString>

// The name filter of the price table, as the in-memory filter of the table reads it.
namespace PriceTableFilter {

// "( upper(nome_proced) like '%TEXT%')": the text with a to z in capitals (nothing else is
// changed, nothing trimmed) between two %, quoted with every apostrophe doubled. For cat:
// ( upper(nome_proced) like '%CAT%')
QString expression(const QString &text);

} // namespace PriceTableFilter
