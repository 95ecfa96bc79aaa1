#pragma once

// TTextGauge: a progress display drawn off screen into images kept for the
// control's whole life, with a centred text inverted over the drawing.

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <stdexcept>

enum TGaugeKind { gkText, gkHorizontalBar, gkVerticalBar, gkPie, gkNeedle };
enum TTextKind { tkPercentDone, tkValueDone, tkValueRemaining, tkPercentRemaining };
enum TBorderStyle { bsNone, bsSingle };

class EInvalidOperation : public std::runtime_error {
public:
    explicit EInvalidOperation(const QString& message)
        : std::runtime_error(message.toStdString()), FMessage(message) {}
    QString Message() const { return FMessage; }

private:
    QString FMessage;
};

// The share of a length Z that Y per cent make.
int SolveForX(qint64 Y, qint64 Z);
// The percentage that X is of Z; 0 when Z is 0. Wide arguments, so that the
// difference of two extreme 32-bit values stays exact.
int SolveForY(qint64 X, qint64 Z);

// The caption as a format with one integer: %d, %u, %x with optional "-",
// width and precision (each at most 1000), and %%. Anything else is shown as
// written, so that no caption can make the formatting misbehave.
QString FormatGaugeValue(const QString& format, qint64 value);

// An off-screen image that takes the size of another one.
class TBltBitmap : public QImage {
public:
    // Takes the size of `bitmap` (reallocating only when it differs) and fills
    // with the window frame colour.
    void MakeLike(const QImage& bitmap);
};

class TTextGauge : public QWidget {
    Q_OBJECT

public:
    explicit TTextGauge(QWidget* parent = nullptr);

    bool customText() const { return FCustomText; }
    void SetCustomText(bool value) { FCustomText = value; }
    QColor BackColor() const { return FBackColor; }
    void SetBackColor(const QColor& value) { Change(FBackColor, value); }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value) { Change(FBorderStyle, value); }
    // The colour around the pie and the needle's dial: the palette's window colour.
    QColor Color() const;
    void SetColor(const QColor& value);
    QColor ForeColor() const { return FForeColor; }
    void SetForeColor(const QColor& value) { Change(FForeColor, value); }
    TGaugeKind GaugeKind() const { return FGaugeKind; }
    void SetGaugeKind(TGaugeKind value) { Change(FGaugeKind, value); }
    int MinValue() const { return FMinValue; }
    void SetMinValue(int value);
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int value);
    int AlertValue() const { return FAlertValue; }
    void SetAlertValue(int value) { Change(FAlertValue, value); }
    int Progress() const { return FProgress; }
    void SetProgress(int value);
    bool ShowText() const { return FShowText; }
    void SetShowText(bool value) { Change(FShowText, value); }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value) { Change(FCaption, value); }
    TTextKind TextKind() const { return FTextKind; }
    void SetTextKind(TTextKind value) { Change(FTextKind, value); }

    // While the owner sets up the control, the range may be set in any order.
    bool Loading() const { return FLoading; }
    void SetLoading(bool value) { FLoading = value; }

    int PercentDone() const;
    // The text that a paint draws.
    QString Text() const;

    static inline const QColor AlertColor{238, 162, 162};

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // A rectangle whose right and bottom edges are exclusive.
    struct TEdges {
        int L, T, R, B;
    };

    template <typename T>
    void Change(T& field, const T& value) {
        if (field == value) return;
        field = value;
        update();
    }

    void PaintImage();
    QColor ChooseFillColor() const;
    TEdges PaintRect() const;
    void DrawKind(const TEdges& paint);
    void DrawBar(QPainter& painter, const TEdges& paint);
    void DrawPie(QPainter& painter, const TEdges& paint);
    void DrawNeedle(QPainter& painter, const TEdges& paint);
    void DrawText(const TEdges& paint);
    void CombineInto(const QImage& overlay);

    bool FCustomText = false;
    QColor FBackColor = Qt::white;
    TBorderStyle FBorderStyle = bsSingle;
    QColor FForeColor{192, 220, 192};
    TGaugeKind FGaugeKind = gkHorizontalBar;
    int FMinValue = 0;
    int FMaxValue = 100;
    int FAlertValue = 80;
    int FProgress = 0;
    bool FShowText = true;
    QString FCaption = QStringLiteral("%d");
    TTextKind FTextKind = tkValueDone;
    bool FLoading = false;

    QColor FFillColor = FForeColor;
    QImage FImage;
    TBltBitmap FOverlay;
    TBltBitmap FTextOverlay;
};
