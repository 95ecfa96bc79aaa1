/*
 * Turns a finished timeline drawing into the bytes of an SVG document, built in memory. Positions,
 * sizes and colours come from the drawing as they stand; the model is asked only for hover titles.
 * SVG paints later elements over earlier ones, so the order of writing is the order of layers: the
 * full-size ground, then the boxes, then the texts. Titles and texts go through the XML writer,
 * which escapes characters such as & and <.
 */
#include "TimelineSvg.h"

#include <QXmlStreamWriter>

namespace {

// The mask drops the top byte, and the padding keeps six digits for dark colours: 0xFF00801F gives
// "#00801f".
QString ColourText(uint32_t Colour) {
    return QStringLiteral("#%1").arg(Colour & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

void WriteBox(QXmlStreamWriter& Svg, const TPictureBox& Box, const QString& Title) {
    Svg.writeStartElement(QStringLiteral("rect"));
    Svg.writeAttribute(QStringLiteral("x"), QString::number(Box.X));
    Svg.writeAttribute(QStringLiteral("y"), QString::number(Box.Y));
    Svg.writeAttribute(QStringLiteral("width"), QString::number(Box.Width));
    Svg.writeAttribute(QStringLiteral("height"), QString::number(Box.Height));
    Svg.writeAttribute(QStringLiteral("fill"), ColourText(Box.Colour));
    // The title has to be written before the rect is closed: as its child it names this box alone.
    if (!Title.isEmpty()) Svg.writeTextElement(QStringLiteral("title"), Title);
    Svg.writeEndElement();
}

// What a viewer shows on hover: a mark's tip, or an empty lane's name (the
// boxes of its frames are many and say nothing more).
QString BoxTitle(const TTimelineModel& Model, const TPictureBox& Box) {
    // A mark's tip wins over the lane's name. Below, a negative Lane must be ruled out before the
    // cast, which would make it a huge index.
    if (Box.Mark >= 0) return BoxTip(Model, Box);
    if (Box.Part == TBoxPart::Ground && Box.Lane >= 0)
        return LaneName(Model.Lanes.at(static_cast<size_t>(Box.Lane)));
    return {};
}

}  // namespace

QByteArray TimelineSvg(const TTimelineModel& Model, const TTimelineDrawing& Drawing,
                       const QString& Title) {
    QByteArray text;
    QXmlStreamWriter svg(&text);
    svg.setAutoFormatting(true);
    svg.setAutoFormattingIndent(1);
    svg.writeStartDocument();
    svg.writeStartElement(QStringLiteral("svg"));
    svg.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    const QString width = QString::number(Drawing.Size.Width);
    const QString height = QString::number(Drawing.Size.Height);
    svg.writeAttribute(QStringLiteral("width"), width);
    svg.writeAttribute(QStringLiteral("height"), height);
    // The same numbers as width and height, so one drawing unit is one pixel until a viewer scales
    // the picture.
    svg.writeAttribute(QStringLiteral("viewBox"), QStringLiteral("0 0 ") + width + u' ' + height);
    svg.writeAttribute(QStringLiteral("font-family"),
                       QStringLiteral("Arial, 'Liberation Sans', Helvetica, sans-serif"));
    svg.writeAttribute(QStringLiteral("font-size"), QString::number(Drawing.Size.FontPixels));
    svg.writeTextElement(QStringLiteral("title"), Title);
    // The window paints on its own face; a file needs a ground of its own.
    WriteBox(svg, {0, 0, Drawing.Size.Width, Drawing.Size.Height, TimelineColour::Empty}, {});
    for (const TPictureBox& box : Drawing.Boxes) WriteBox(svg, box, BoxTitle(Model, box));
    for (const TPictureText& line : Drawing.Texts) {
        svg.writeStartElement(QStringLiteral("text"));
        svg.writeAttribute(QStringLiteral("x"), QString::number(line.X));
        svg.writeAttribute(QStringLiteral("y"), QString::number(line.Y));
        // Any other anchor is left out and falls back on SVG's default, the start of the text.
        if (line.Anchor == TTextAnchor::End)
            svg.writeAttribute(QStringLiteral("text-anchor"), QStringLiteral("end"));
        svg.writeAttribute(QStringLiteral("fill"), ColourText(line.Colour));
        svg.writeCharacters(line.Text);
        svg.writeEndElement();
    }
    svg.writeEndElement();
    svg.writeEndDocument();
    return text;
}
