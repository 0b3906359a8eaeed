#include "document.h"

namespace {

const DocumentSpec specs[] = {
    {Document::Prontuario, "Rv_pront", "rvsys_pront", "Prontuario", false, "prontuario", "imp_a4",
     false},
    {Document::Etiqueta, "rv_etiqueta", "RvSys_etiq", "Etiqueta", true, "etiqueta", "imp_etic",
     true},
    {Document::Acompanhante, "rv_acomp", "rvsys_acomp", "Etiqueta", true, "acompanhante",
     "imp_etic", true},
    {Document::Pulseira, "rv_etiq_puls", "Rvsys_etiq_puls", "Etiqueta", true, "pulseira_direto",
     "imp_pulseira", true},
    {Document::OriCatarata, "rv_ori_cat", "rvsys_ori_cat", "Orientacoes", false, "ori_catarata",
     "imp_a4", false},
    {Document::TcleCatarata, "rv_tcle_cat", "RvSys_tcle_cat", "Orientacoes", false, "tcle_catarata",
     "imp_a4", false},
};

} // namespace

const DocumentSpec &documentSpec(Document document)
{
    return specs[int(document)];
}

QList<Document> allDocuments()
{
    QList<Document> documents;
    for (const DocumentSpec &entry : specs)
        documents.append(entry.document);
    return documents;
}
