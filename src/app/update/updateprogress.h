#pragma once

#include <QProgressDialog>

// The progress window of the update: modal, with "Cancelar", which lets the workstation go
// on to the login when the update server takes too long.
class UpdateProgress final : public QProgressDialog
{
public:
    explicit UpdateProgress(const QString &label);
};
