#pragma once

#include <QString>

// The name filter of the price table, as the in-memory filter of the table reads it.
namespace PriceTableFilter {

// "( upper(nome_proced) like '%TEXT%')": the text in capitals, accented letters included
// (nothing trimmed), between two %, quoted with every apostrophe doubled. For cat:
// ( upper(nome_proced) like '%CAT%'). The filter's upper() also ignores accents, so
// congenita and congênita both find CONGÊNITA, as the patient search does.
QString expression(const QString &text);

} // namespace PriceTableFilter
