#pragma once

#include <QDialog>
#include <QImage>
#include <memory>

class Camera;
class LivePicture;
class QComboBox;
class QLabel;
class QPushButton;

// The photo window f_web_cam: the live picture of a camera, a choice of camera, "Capture"
// to take a still and "Salve" (accepted) or "Cancela" and the close box (rejected). A new
// window is made for every use; it searches the cameras when it is first activated.
// With no camera it says so and closes itself (rejected, cameraFound() false).
class WebCamWindow : public QDialog
{
    Q_OBJECT
public:
    explicit WebCamWindow(QWidget *parent = nullptr);
    ~WebCamWindow() override;

    // Handlers.
    void FormActivate();
    void OnNewVideoFrame();
    void ComboBox1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();

    bool cameraFound() const { return m_cameraFound; }
    // The still that "Capture" took last; null when none was taken or no frame had come.
    QImage still() const { return m_still; }
    Camera *camera() const { return fVideoImage.get(); }

    LivePicture *PaintBox3;
    QLabel *Image2;
    QLabel *Label1;
    QComboBox *ComboBox1;
    QPushButton *Button1;
    QPushButton *Button2;
    QPushButton *Button3;

    static QString noCameraMessage();

public slots:
    void done(int result) override; // closing, by any way: the camera stops

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool fActivated = false;
    bool m_cameraFound = false;
    std::unique_ptr<Camera> fVideoImage;
    QImage FVideoBitmap;
    QImage m_still;
};
