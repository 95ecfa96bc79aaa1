<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>CliOptions</name>
    <message>
        <source>no command given.</source>
        <translation>kein Befehl angegeben.</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;.</source>
        <translation>unbekannter Befehl &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>%1 takes no value.</source>
        <translation>%1 nimmt keinen Wert.</translation>
    </message>
    <message>
        <source>%1 is an option of the fix command.</source>
        <translation>%1 ist eine Option des Befehls fix.</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;.</source>
        <translation>unbekannte Option &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>%1 needs a value.</source>
        <translation>%1 braucht einen Wert.</translation>
    </message>
    <message>
        <source>--tolerance takes a whole number of milliseconds from 1 to %1, not &apos;%2&apos;.</source>
        <translation>--tolerance nimmt eine ganze Zahl von Millisekunden von 1 bis %1, nicht &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>the temporary folder &apos;%1&apos; does not exist.</source>
        <translation>der temporäre Ordner &apos;%1&apos; existiert nicht.</translation>
    </message>
    <message>
        <source>the picture folder &apos;%1&apos; does not exist.</source>
        <translation>der Bilderordner &apos;%1&apos; existiert nicht.</translation>
    </message>
    <message>
        <source>the output folder &apos;%1&apos; does not exist.</source>
        <translation>der Ausgabeordner &apos;%1&apos; existiert nicht.</translation>
    </message>
    <message>
        <source>no file given.</source>
        <translation>keine Datei angegeben.</translation>
    </message>
    <message>
        <source>Usage: varnock-cli analyse [--by-cluster] [-t MS] [--temp-folder DIR]
                           [--keep-timestamps] [--picture DIR] [-j] [-q] FILE...
       varnock-cli fix [--by-cluster] [-t MS] [--temp-folder DIR] [-o DIR]
                       [--mkvmerge PATH] [--picture DIR] [-j] [-q] FILE...
       varnock-cli --help | --version

Finds timestamp jumps in Matroska files (.mkv, .webm, .mka, .mk3d), frame by
frame in every track: a jump is a stretch where no video or audio frame lies.
&apos;analyse&apos; reports them; &apos;fix&apos; also writes a new file of the same extension
and container in which the jumps are closed, every frame kept: a copy of the
file with its later times moved back (through mkvmerge only where that cannot
be done in place). The files given are never changed. The results go to
standard output; errors and progress to standard error.

  --by-cluster         compare each Cluster&apos;s timestamp with the end of the video
                       instead: it misses jumps inside a Cluster, and fix cuts
                       the gaps out with mkvmerge, losing the frames around them
  --precise            the frame-level check (the default)
  -t, --tolerance MS   shortest jump counted as a gap, in ms, 1 or more
                       (default 500)
  --temp-folder DIR    where the timestamp files (one per track) go and stay
                       (default: a folder of the run&apos;s own in the system&apos;s
                       temporary folder, removed at the end)
  --keep-timestamps    keep the timestamp files in the system&apos;s temporary folder
  -o, --output-folder DIR
                       where repaired files go (default: beside each file)
  --mkvmerge PATH      the mkvmerge program to run
  --picture DIR        draw each analysed file&apos;s timeline (its tracks, gaps,
                       jumps and drop-outs) into DIR/NAME.svg
  -j, --json           results as one JSON array on standard output
  -q, --quiet          no progress: only the results and the errors
  -h, --help           this text
  --version            the program&apos;s name and version

Exit status: analyse gives 0 when no file has a gap and 1 when one has;
fix gives 0 when every file with a gap was repaired. Both give 2 when a file
could not be analysed or repaired, a repaired file still has a gap, a picture
could not be written, or the arguments were wrong. The jumps count as the
gaps, or with --by-cluster the Cluster gaps. Stopped by a signal (Ctrl+C),
the program ends by that signal once its unfinished files are removed.
</source>
        <translation>Aufruf: varnock-cli analyse [--by-cluster] [-t MS] [--temp-folder ORDNER]
                            [--keep-timestamps] [--picture ORDNER] [-j] [-q]
                            DATEI...
        varnock-cli fix [--by-cluster] [-t MS] [--temp-folder ORDNER]
                        [-o ORDNER] [--mkvmerge PFAD] [--picture ORDNER]
                        [-j] [-q] DATEI...
        varnock-cli --help | --version

Findet Zeitstempel-Sprünge in Matroska-Dateien (.mkv, .webm, .mka, .mk3d),
Frame für Frame in jeder Spur: Ein Sprung ist eine Strecke, in der kein Video-
oder Audio-Frame liegt. &apos;analyse&apos; meldet sie; &apos;fix&apos; schreibt außerdem eine neue
Datei mit derselben Endung und demselben Container, in der die Sprünge
geschlossen und alle Frames behalten sind: eine Kopie der Datei, deren spätere
Zeiten vorgezogen sind (nur dort über mkvmerge, wo das nicht direkt in der Datei
geht). Die angegebenen Dateien werden nie verändert. Die Ergebnisse gehen auf
die Standardausgabe, Fehler und Fortschritt auf die Standardfehlerausgabe.

  --by-cluster            vergleicht stattdessen den Zeitstempel jedes Clusters
                          mit dem Ende des Videos: Das übersieht Sprünge
                          innerhalb eines Clusters, und fix schneidet die Lücken
                          mit mkvmerge heraus und verliert dabei die Frames um
                          sie herum
  --precise               die Prüfung Frame für Frame (Standard)
  -t, --tolerance MS      kürzester Sprung, der als Lücke zählt, in ms, 1 oder
                          mehr (Standard 500)
  --temp-folder ORDNER    wohin die Zeitstempeldateien (eine je Spur) kommen und
                          wo sie bleiben (Standard: ein eigener Ordner des Laufs
                          im temporären Ordner des Systems, am Ende entfernt)
  --keep-timestamps       die Zeitstempeldateien im temporären Ordner des
                          Systems behalten
  -o, --output-folder ORDNER
                          wohin reparierte Dateien kommen (Standard: neben jede
                          Datei)
  --mkvmerge PFAD         das auszuführende mkvmerge-Programm
  --picture ORDNER        zeichnet die Zeitleiste jeder analysierten Datei
                          (Spuren, Lücken, Sprünge und Aussetzer) nach
                          ORDNER/NAME.svg
  -j, --json              die Ergebnisse als ein JSON-Array auf der
                          Standardausgabe
  -q, --quiet             kein Fortschritt: nur die Ergebnisse und die Fehler
  -h, --help              dieser Text
  --version               Name und Version des Programms

Exit-Status: analyse gibt 0, wenn keine Datei eine Lücke hat, und 1, wenn eine
eine hat; fix gibt 0, wenn jede Datei mit Lücke repariert wurde. Beide geben 2,
wenn eine Datei nicht analysiert oder repariert werden konnte, eine reparierte
Datei noch eine Lücke hat, ein Bild nicht geschrieben werden konnte oder die
Argumente falsch waren. Die Sprünge zählen als Lücken, mit --by-cluster die
Lücken zwischen Clustern. Durch ein Signal (Strg+C) angehalten, endet das
Programm durch dieses Signal, sobald seine unfertigen Dateien entfernt sind.
</translation>
    </message>
</context>
<context>
    <name>FailureReasons</name>
    <message>
        <source>The file changed since it was analysed: analyse it again.</source>
        <translation>Die Datei hat sich seit der Analyse geändert: Analysieren Sie sie erneut.</translation>
    </message>
    <message>
        <source>No file can be written in the destination folder.</source>
        <translation>Im Zielordner kann keine Datei geschrieben werden.</translation>
    </message>
    <message>
        <source>The repaired file could not be given its name.</source>
        <translation>Die reparierte Datei konnte ihren Namen nicht erhalten.</translation>
    </message>
    <message>
        <source>mkvmerge ended without writing the file.</source>
        <translation>mkvmerge wurde beendet, ohne die Datei zu schreiben.</translation>
    </message>
    <message>
        <source>What mkvmerge wrote is not a Matroska file.</source>
        <translation>Was mkvmerge geschrieben hat, ist keine Matroska-Datei.</translation>
    </message>
    <message>
        <source>Turn the precise mode on in the Settings (F10, Advanced) to analyse sound alone.</source>
        <translation>Schalten Sie den präzisen Modus in den Einstellungen ein (F10, Erweitert), um Ton allein zu analysieren.</translation>
    </message>
    <message>
        <source>Choose another folder for the temporary files in the Settings (F10, Advanced).</source>
        <translation>Wählen Sie in den Einstellungen (F10, Erweitert) einen anderen Ordner für die temporären Dateien.</translation>
    </message>
    <message>
        <source>mkvmerge cannot be run from &apos;%1&apos;.</source>
        <translation>mkvmerge kann nicht aus &apos;%1&apos; gestartet werden.</translation>
    </message>
    <message>
        <source>mkvmerge reported an error or could not run.</source>
        <translation>mkvmerge hat einen Fehler gemeldet oder konnte nicht starten.</translation>
    </message>
    <message>
        <source>The repaired file %1 still has %2 %3.</source>
        <translation>Die reparierte Datei %1 hat noch %2 %3.</translation>
    </message>
    <message>
        <source>The check of the repaired file %1 was stopped.</source>
        <translation>Die Prüfung der reparierten Datei %1 wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The repaired file %1 could not be analysed again.</source>
        <translation>Die reparierte Datei %1 konnte nicht erneut analysiert werden.</translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>The analysis of %1 failed: %2</source>
        <translation>Die Analyse von %1 ist fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>The analysis of %1 was stopped.</source>
        <translation>Die Analyse von %1 wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The repair of %1 was stopped.</source>
        <translation>Die Reparatur von %1 wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The repair of %1 failed: %2</source>
        <translation>Die Reparatur von %1 ist fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>gap</source>
        <translation>Lücke</translation>
    </message>
    <message>
        <source>gaps</source>
        <translation>Lücken</translation>
    </message>
    <message>
        <source>The frames written do not read back as those of the original, so the repaired file was not kept: the disk or the memory may be failing.</source>
        <translation>Die geschriebenen Frames lesen sich nicht wie die des Originals zurück, daher wurde die reparierte Datei nicht behalten: Der Datenträger oder der Speicher ist vielleicht defekt.</translation>
    </message>
</context>
<context>
    <name>FileReport</name>
    <message>
        <source>The file could not be analysed.</source>
        <translation>Die Datei konnte nicht analysiert werden.</translation>
    </message>
    <message>
        <source> Sound alone is analysed with --precise.</source>
        <translation> Ton allein wird mit --precise analysiert.</translation>
    </message>
    <message>
        <source>mkvmerge was not found: install MKVToolNix, or name it with --mkvmerge.</source>
        <translation>mkvmerge wurde nicht gefunden: Installieren Sie MKVToolNix oder geben Sie es mit --mkvmerge an.</translation>
    </message>
    <message>
        <source>mkvmerge cannot be run from &apos;%1&apos;.</source>
        <translation>mkvmerge kann nicht aus &apos;%1&apos; gestartet werden.</translation>
    </message>
    <message>
        <source> No file was written.</source>
        <translation> Es wurde keine Datei geschrieben.</translation>
    </message>
    <message>
        <source> Its unfinished output was left at %1.</source>
        <translation> Seine unfertige Ausgabe liegt noch unter %1.</translation>
    </message>
    <message>
        <source> mkvmerge said: %1</source>
        <translation> mkvmerge meldete: %1</translation>
    </message>
    <message>
        <source> It is needed here because the jumps cannot be closed in place: %1.</source>
        <translation> Es wird hier gebraucht, weil die Sprünge nicht direkt in der Datei geschlossen werden können: %1.</translation>
    </message>
    <message>
        <source>The repair was interrupted: mkvmerge was stopped.</source>
        <translation>Die Reparatur wurde unterbrochen: mkvmerge wurde angehalten.</translation>
    </message>
    <message>
        <source>mkvmerge ended without writing the repaired file.</source>
        <translation>mkvmerge wurde beendet, ohne die reparierte Datei zu schreiben.</translation>
    </message>
    <message>
        <source>The file changed since it was analysed: analyse it again.</source>
        <translation>Die Datei hat sich seit der Analyse geändert: Analysieren Sie sie erneut.</translation>
    </message>
    <message>
        <source>No file can be written in the output folder.</source>
        <translation>Im Ausgabeordner kann keine Datei geschrieben werden.</translation>
    </message>
    <message>
        <source>The repaired file could not be given its name.</source>
        <translation>Die reparierte Datei konnte ihren Namen nicht erhalten.</translation>
    </message>
    <message>
        <source>mkvmerge ended, but what it wrote is not a Matroska file.</source>
        <translation>mkvmerge wurde beendet, aber was es geschrieben hat, ist keine Matroska-Datei.</translation>
    </message>
    <message>
        <source>The closed timestamp files could not be written.</source>
        <translation>Die geschlossenen Zeitstempeldateien konnten nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>There is nothing to repair.</source>
        <translation>Es gibt nichts zu reparieren.</translation>
    </message>
    <message>
        <source>The repaired file could not be written (is the disk full?).</source>
        <translation>Die reparierte Datei konnte nicht geschrieben werden (ist der Datenträger voll?).</translation>
    </message>
    <message>
        <source>The repaired file does not read back as it was written: the disk may be failing.</source>
        <translation>Die reparierte Datei liest sich nicht so zurück, wie sie geschrieben wurde: Der Datenträger ist vielleicht defekt.</translation>
    </message>
    <message>
        <source>mkvmerge did not finish the repair: it reported an error or could not run.</source>
        <translation>mkvmerge hat die Reparatur nicht beendet: Es hat einen Fehler gemeldet oder konnte nicht starten.</translation>
    </message>
    <message>
        <source>The repaired file still has no index or no duration.</source>
        <translation>Die reparierte Datei hat noch immer keinen Index oder keine Dauer.</translation>
    </message>
    <message>
        <source>The repaired file does not hold every frame of the original as it was.</source>
        <translation>Die reparierte Datei enthält nicht jeden Frame des Originals so, wie er war.</translation>
    </message>
    <message>
        <source>The repaired file could not be analysed again: %1</source>
        <translation>Die reparierte Datei konnte nicht erneut analysiert werden: %1</translation>
    </message>
    <message>
        <source>The repaired file still has %1 %2.</source>
        <translation>Die reparierte Datei hat noch %1 %2.</translation>
    </message>
    <message>
        <source>jump</source>
        <translation>Sprung</translation>
    </message>
    <message>
        <source>jumps</source>
        <translation>Sprünge</translation>
    </message>
    <message>
        <source>gap</source>
        <translation>Lücke</translation>
    </message>
    <message>
        <source>gaps</source>
        <translation>Lücken</translation>
    </message>
    <message>
        <source>the closing written in place</source>
        <translation>Schließung direkt in der Datei geschrieben</translation>
    </message>
    <message>
        <source>written anew with an index and a duration</source>
        <translation>neu geschrieben mit Index und Dauer</translation>
    </message>
    <message>
        <source>by mkvmerge</source>
        <translation>durch mkvmerge</translation>
    </message>
    <message>
        <source>every frame kept</source>
        <translation>alle Frames behalten</translation>
    </message>
    <message>
        <source>kept %1 of %2 %3 frames</source>
        <translation>%1 von %2 %3-Frames behalten</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>Not analysed: the program was interrupted.</source>
        <translation>Nicht analysiert: Das Programm wurde unterbrochen.</translation>
    </message>
    <message>
        <source>The analysis was interrupted.</source>
        <translation>Die Analyse wurde unterbrochen.</translation>
    </message>
    <message>
        <source>%1 cluster analysed</source>
        <translation>%1 Cluster analysiert</translation>
    </message>
    <message>
        <source>%1 clusters analysed</source>
        <translation>%1 Cluster analysiert</translation>
    </message>
    <message>
        <source>this file holds %1 recordings; only the first is analysed</source>
        <translation>diese Datei enthält %1 Aufnahmen; nur die erste wird analysiert</translation>
    </message>
    <message>
        <source>no jump</source>
        <translation>kein Sprung</translation>
    </message>
    <message>
        <source>no gap</source>
        <translation>keine Lücke</translation>
    </message>
    <message>
        <source>(longer than the tolerance)</source>
        <translation>(länger als die Toleranz)</translation>
    </message>
    <message>
        <source>drop-out</source>
        <translation>Aussetzer</translation>
    </message>
    <message>
        <source>drop-outs</source>
        <translation>Aussetzer</translation>
    </message>
    <message>
        <source> (one track pauses, the others go on; not repaired):</source>
        <translation> (eine Spur setzt aus, die anderen laufen weiter; nicht repariert):</translation>
    </message>
    <message>
        <source>track %1: %2</source>
        <translation>Spur %1: %2</translation>
    </message>
    <message>
        <source>more jump</source>
        <translation>weiterer Sprung</translation>
    </message>
    <message>
        <source>more jumps</source>
        <translation>weitere Sprünge</translation>
    </message>
    <message>
        <source> frame by frame, outside the gaps: without --by-cluster they are found and closed</source>
        <translation> Frame für Frame, außerhalb der Lücken: Ohne --by-cluster werden sie gefunden und geschlossen</translation>
    </message>
    <message>
        <source>timestamp files:</source>
        <translation>Zeitstempeldateien:</translation>
    </message>
    <message>
        <source>repaired into %1 (%2)</source>
        <translation>repariert in %1 (%2)</translation>
    </message>
    <message>
        <source>through mkvmerge, as it cannot be written in place: %1</source>
        <translation>durch mkvmerge, da es nicht direkt in der Datei geschrieben werden kann: %1</translation>
    </message>
    <message>
        <source>verified: no jump left, %1</source>
        <translation>geprüft: kein Sprung mehr, %1</translation>
    </message>
    <message>
        <source>verified: no gap left, %1</source>
        <translation>geprüft: keine Lücke mehr, %1</translation>
    </message>
    <message>
        <source>not verified: the repaired file still has %1:</source>
        <translation>nicht geprüft: Die reparierte Datei hat noch %1:</translation>
    </message>
    <message>
        <source>%1:</source>
        <extracomment>A count of gaps or jumps, before their list</extracomment>
        <translation>%1:</translation>
    </message>
    <message>
        <source>The frames written do not read back as those of the original, so the repaired file was not kept: the disk or the memory may be failing.</source>
        <translation>Die geschriebenen Frames lesen sich nicht wie die des Originals zurück, daher wurde die reparierte Datei nicht behalten: Der Datenträger oder der Speicher ist vielleicht defekt.</translation>
    </message>
</context>
<context>
    <name>LanguageTag</name>
    <message>
        <source>En</source>
        <extracomment>The tag of this translation&apos;s language in the window&apos;s title: Fr, De...</extracomment>
        <translation>De</translation>
    </message>
</context>
<context>
    <name>Picture</name>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>Repair</name>
    <message>
        <source>an element of the file could not be followed to the end</source>
        <translation>ein Element der Datei konnte nicht bis zum Ende verfolgt werden</translation>
    </message>
    <message>
        <source>closing the jumps would put a time below zero</source>
        <translation>das Schließen der Sprünge würde eine Zeit unter null setzen</translation>
    </message>
    <message>
        <source>a closed time needs more room than the file gives it</source>
        <translation>eine geschlossene Zeit braucht mehr Platz, als die Datei ihr gibt</translation>
    </message>
    <message>
        <source>a CRC-32 element that is not the first of its parent covers a change</source>
        <translation>ein CRC-32-Element, das nicht das erste seines Elternelements ist, deckt eine Änderung ab</translation>
    </message>
</context>
<context>
    <name>ScriptLanguageHelp</name>
    <message>
        <source>The number in decimal.</source>
        <translation>Die Zahl dezimal.</translation>
    </message>
    <message>
        <source>The decimal number of the text; a run-time error when it is none.</source>
        <translation>Die Dezimalzahl des Textes; ein Laufzeitfehler, wenn er keine ist.</translation>
    </message>
    <message>
        <source>As StrToInt, for an Int64.</source>
        <translation>Wie StrToInt, für einen Int64.</translation>
    </message>
    <message>
        <source>The decimal number of the text, or Default when it is none.</source>
        <translation>Die Dezimalzahl des Textes oder Default, wenn er keine ist.</translation>
    </message>
    <message>
        <source>The number in hexadecimal, at least Digits long.</source>
        <translation>Die Zahl hexadezimal, mindestens Digits Stellen lang.</translation>
    </message>
    <message>
        <source>The number with up to 15 digits.</source>
        <translation>Die Zahl mit bis zu 15 Stellen.</translation>
    </message>
    <message>
        <source>The number of the text; a run-time error when it is none.</source>
        <translation>Die Zahl des Textes; ein Laufzeitfehler, wenn er keine ist.</translation>
    </message>
    <message>
        <source>The number of the text, or Default when it is none.</source>
        <translation>Die Zahl des Textes oder Default, wenn er keine ist.</translation>
    </message>
    <message>
        <source>The format with each %d, %s, %x, %f... replaced by the next argument.</source>
        <translation>Das Format, jedes %d, %s, %x, %f... durch das nächste Argument ersetzt.</translation>
    </message>
    <message>
        <source>The number of characters; also the number of elements of an array.</source>
        <translation>Die Anzahl der Zeichen; auch die Anzahl der Elemente eines Arrays.</translation>
    </message>
    <message>
        <source>Makes the text so many characters long.</source>
        <translation>Macht den Text so viele Zeichen lang.</translation>
    </message>
    <message>
        <source>Count characters of the text from the Index-th (from 1).</source>
        <translation>Count Zeichen des Textes ab dem Index-ten (ab 1).</translation>
    </message>
    <message>
        <source>Where SubStr first stands in S (from 1); 0 when it does not.</source>
        <translation>Wo SubStr zuerst in S steht (ab 1); 0, wenn nicht.</translation>
    </message>
    <message>
        <source>Removes Count characters from the Index-th.</source>
        <translation>Entfernt Count Zeichen ab dem Index-ten.</translation>
    </message>
    <message>
        <source>Puts Source into S before the Index-th character.</source>
        <translation>Fügt Source vor dem Index-ten Zeichen in S ein.</translation>
    </message>
    <message>
        <source>The character repeated Count times.</source>
        <translation>Das Zeichen Count-mal wiederholt.</translation>
    </message>
    <message>
        <source>The ASCII letters in capitals.</source>
        <translation>Die ASCII-Buchstaben als Großbuchstaben.</translation>
    </message>
    <message>
        <source>The ASCII letters in small letters.</source>
        <translation>Die ASCII-Buchstaben als Kleinbuchstaben.</translation>
    </message>
    <message>
        <source>Every letter in capitals.</source>
        <translation>Jeder Buchstabe als Großbuchstabe.</translation>
    </message>
    <message>
        <source>Every letter in small letters.</source>
        <translation>Jeder Buchstabe als Kleinbuchstabe.</translation>
    </message>
    <message>
        <source>The text without blanks at either end.</source>
        <translation>Der Text ohne Leerzeichen an beiden Enden.</translation>
    </message>
    <message>
        <source>The text without blanks at its start.</source>
        <translation>Der Text ohne Leerzeichen am Anfang.</translation>
    </message>
    <message>
        <source>The text without blanks at its end.</source>
        <translation>Der Text ohne Leerzeichen am Ende.</translation>
    </message>
    <message>
        <source>The text between single quotes, a quote inside doubled.</source>
        <translation>Der Text in einfachen Anführungszeichen, ein inneres verdoppelt.</translation>
    </message>
    <message>
        <source>Below 0, 0 or above 0 as S1 sorts before, with or after S2.</source>
        <translation>Unter 0, 0 oder über 0, je nachdem ob S1 vor, mit oder nach S2 einsortiert wird.</translation>
    </message>
    <message>
        <source>As CompareStr, ignoring the case of ASCII letters.</source>
        <translation>Wie CompareStr, ohne Groß- und Kleinschreibung der ASCII-Buchstaben zu beachten.</translation>
    </message>
    <message>
        <source>The two texts are equal but for the case of ASCII letters.</source>
        <translation>Die beiden Texte sind gleich, bis auf Groß- und Kleinschreibung der ASCII-Buchstaben.</translation>
    </message>
    <message>
        <source>-1, 0 or 1 as S1 sorts before, with or after S2, ignoring the case of every letter.</source>
        <translation>-1, 0 oder 1, je nachdem ob S1 vor, mit oder nach S2 einsortiert wird, ohne Groß- und Kleinschreibung irgendeines Buchstabens zu beachten.</translation>
    </message>
    <message>
        <source>The two texts are equal but for the case of any letter.</source>
        <translation>Die beiden Texte sind gleich, bis auf Groß- und Kleinschreibung aller Buchstaben.</translation>
    </message>
    <message>
        <source>Adds N (1 when not given) to an ordinal variable.</source>
        <translation>Addiert N (1, wenn nicht angegeben) zu einer ordinalen Variablen.</translation>
    </message>
    <message>
        <source>Takes N (1 when not given) from an ordinal variable.</source>
        <translation>Subtrahiert N (1, wenn nicht angegeben) von einer ordinalen Variablen.</translation>
    </message>
    <message>
        <source>The number of an ordinal value (a character&apos;s code).</source>
        <translation>Die Nummer eines ordinalen Wertes (der Code eines Zeichens).</translation>
    </message>
    <message>
        <source>The character of the code.</source>
        <translation>Das Zeichen des Codes.</translation>
    </message>
    <message>
        <source>The next value of an ordinal type.</source>
        <translation>Der nächste Wert eines ordinalen Typs.</translation>
    </message>
    <message>
        <source>The previous value of an ordinal type.</source>
        <translation>Der vorige Wert eines ordinalen Typs.</translation>
    </message>
    <message>
        <source>The highest value of an ordinal type, or the last index of an array.</source>
        <translation>Der höchste Wert eines ordinalen Typs oder der letzte Index eines Arrays.</translation>
    </message>
    <message>
        <source>The lowest value of an ordinal type, or the first index of an array.</source>
        <translation>Der niedrigste Wert eines ordinalen Typs oder der erste Index eines Arrays.</translation>
    </message>
    <message>
        <source>The number is odd.</source>
        <translation>Die Zahl ist ungerade.</translation>
    </message>
    <message>
        <source>The number without its sign (also of a Double).</source>
        <translation>Die Zahl ohne Vorzeichen (auch eines Double).</translation>
    </message>
    <message>
        <source>The number times itself (also of a Double).</source>
        <translation>Die Zahl mit sich selbst multipliziert (auch eines Double).</translation>
    </message>
    <message>
        <source>The greater of the two (also of Doubles).</source>
        <translation>Der größere der beiden (auch von Doubles).</translation>
    </message>
    <message>
        <source>The smaller of the two (also of Doubles).</source>
        <translation>Der kleinere der beiden (auch von Doubles).</translation>
    </message>
    <message>
        <source>The square root.</source>
        <translation>Die Quadratwurzel.</translation>
    </message>
    <message>
        <source>The nearest whole number, halves to even.</source>
        <translation>Die nächste ganze Zahl, Hälften zur geraden hin.</translation>
    </message>
    <message>
        <source>The whole part, towards zero.</source>
        <translation>Der ganzzahlige Teil, in Richtung null.</translation>
    </message>
    <message>
        <source>The whole part, as a Double.</source>
        <translation>Der ganzzahlige Teil, als Double.</translation>
    </message>
    <message>
        <source>The part after the decimal point.</source>
        <translation>Der Teil nach dem Dezimalpunkt.</translation>
    </message>
    <message>
        <source>The sine of an angle in radians.</source>
        <translation>Der Sinus eines Winkels im Bogenmaß.</translation>
    </message>
    <message>
        <source>The cosine of an angle in radians.</source>
        <translation>Der Kosinus eines Winkels im Bogenmaß.</translation>
    </message>
    <message>
        <source>e to the power X.</source>
        <translation>e hoch X.</translation>
    </message>
    <message>
        <source>The natural logarithm.</source>
        <translation>Der natürliche Logarithmus.</translation>
    </message>
    <message>
        <source>Adds the element to a set.</source>
        <translation>Fügt das Element einer Menge hinzu.</translation>
    </message>
    <message>
        <source>Takes the element from a set.</source>
        <translation>Nimmt das Element aus einer Menge.</translation>
    </message>
    <message>
        <source>The greatest Integer.</source>
        <translation>Der größte Integer.</translation>
    </message>
    <message>
        <source>The ratio of a circle to its diameter.</source>
        <translation>Das Verhältnis eines Kreises zu seinem Durchmesser.</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>track </source>
        <translation>Spur </translation>
    </message>
    <message>
        <source> (video)</source>
        <translation> (Video)</translation>
    </message>
    <message>
        <source> (audio)</source>
        <translation> (Audio)</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;There is a drop-out</source>
        <translation>&lt;br&gt;&lt;br&gt;Es gibt einen Aussetzer</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;There are </source>
        <translation>&lt;br&gt;&lt;br&gt;Es gibt </translation>
    </message>
    <message>
        <source> drop-outs</source>
        <translation> Aussetzer</translation>
    </message>
    <message>
        <source>, where one track pauses while the others go on: </source>
        <translation>, wo eine Spur aussetzt, während die anderen weiterlaufen: </translation>
    </message>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source> more</source>
        <translation> weitere</translation>
    </message>
    <message>
        <source>. It is kept as it is, since closing it would put that track out of step with the others.</source>
        <translation>. Er bleibt, wie er ist, da sein Schließen diese Spur gegen die anderen verschieben würde.</translation>
    </message>
    <message>
        <source>. They are kept as they are, since closing them would put those tracks out of step with the others.</source>
        <translation>. Sie bleiben, wie sie sind, da ihr Schließen diese Spuren gegen die anderen verschieben würde.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;Checked frame by frame, the file also has </source>
        <translation>&lt;br&gt;&lt;br&gt;Frame für Frame geprüft, hat die Datei außerdem </translation>
    </message>
    <message>
        <source>a jump</source>
        <translation>einen Sprung</translation>
    </message>
    <message>
        <source> jumps</source>
        <translation> Sprünge</translation>
    </message>
    <message>
        <source> that this report does not show. Click on &lt;link precise&gt;Precise&lt;/link&gt; to turn the precise mode on and analyse the file again: it finds and closes such jumps.</source>
        <translation> – im Bericht nicht gezeigt. Klicken Sie auf &lt;link precise&gt;Präzise&lt;/link&gt;, um den präzisen Modus einzuschalten und die Datei erneut zu analysieren: Er findet und schließt solche Sprünge.</translation>
    </message>
    <message>
        <source>Matroska Files (</source>
        <translation>Matroska-Dateien (</translation>
    </message>
    <message>
        <source>Open a .mkv file for analysis</source>
        <translation>Öffnen Sie eine .mkv-Datei zur Analyse</translation>
    </message>
    <message>
        <source>Visit Orvane&apos;s website</source>
        <translation>Besuchen Sie die Website von Orvane</translation>
    </message>
    <message>
        <source>Load a MKV file</source>
        <translation>MKV-Datei laden</translation>
    </message>
    <message>
        <source>all Files (*.*)</source>
        <translation>alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>Open...</source>
        <translation>Öffnen...</translation>
    </message>
    <message>
        <source>Open a .mkv file for analysis
and possibly to fix it.</source>
        <translation>Eine .mkv-Datei zur Analyse öffnen
und sie gegebenenfalls reparieren.</translation>
    </message>
    <message>
        <source>PasteFile</source>
        <translation>Datei einfügen</translation>
    </message>
    <message>
        <source>Paste a .mkv file from the clipboard</source>
        <translation>Eine .mkv-Datei aus der Zwischenablage einfügen</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Abort analysing or fixing.</source>
        <translation>Analyse oder Reparatur abbrechen.</translation>
    </message>
    <message>
        <source>OpenParentFolder</source>
        <translation>Übergeordneten Ordner öffnen</translation>
    </message>
    <message>
        <source>Open the parent folder of the .mkv file</source>
        <translation>Den übergeordneten Ordner der .mkv-Datei öffnen</translation>
    </message>
    <message>
        <source>Fichiermkvmerge</source>
        <translation>mkvmerge-Datei</translation>
    </message>
    <message>
        <source>Gives the full name and path of the mkvmerge file 
used to fix the gaps of .mkv videos. </source>
        <translation>Gibt den vollständigen Namen und Pfad der mkvmerge-Datei an, 
mit der die Lücken von .mkv-Videos repariert werden. </translation>
    </message>
    <message>
        <source>SaveFolder</source>
        <translation>Speicherordner</translation>
    </message>
    <message>
        <source>indicate the folder where to save the  _fixed.mkv files, 
at least if it has not been requested that they shall be saved in the same folder as the original file.</source>
        <translation>gibt den Ordner an, in dem die _fixed.mkv-Dateien gespeichert werden, 
sofern nicht verlangt wurde, sie im selben Ordner wie die Originaldatei zu speichern.</translation>
    </message>
    <message>
        <source>See also SameFolder</source>
        <translation>Siehe auch SameFolder</translation>
    </message>
    <message>
        <source>Same Folder</source>
        <translation>Gleicher Ordner</translation>
    </message>
    <message>
        <source>If True, the files created will be saved in the same folder as the original .mkv file</source>
        <translation>Bei True werden die erstellten Dateien im selben Ordner wie die originale .mkv-Datei gespeichert</translation>
    </message>
    <message>
        <source>Fix</source>
        <translation>Reparieren</translation>
    </message>
    <message>
        <source>Fix the .mkv file that has been analyzed, using settings from SaveFolder and SameFolder</source>
        <translation>Die analysierte .mkv-Datei reparieren, mit den Einstellungen SaveFolder und SameFolder</translation>
    </message>
    <message>
        <source>TempFolder</source>
        <translation>Temporärer Ordner</translation>
    </message>
    <message>
        <source>Temporary folder where to save the timecode files used by mkvmerge to remain sync. These files will be deleted after proceeding, if no error occured.</source>
        <translation>Temporärer Ordner für die Zeitstempeldateien, mit denen mkvmerge synchron bleibt. Diese Dateien werden nach der Verarbeitung gelöscht, wenn kein Fehler aufgetreten ist.</translation>
    </message>
    <message>
        <source>Once the application has been closed, you may delete these files of type *_track?.txt</source>
        <translation>Nachdem die Anwendung geschlossen wurde, können Sie diese Dateien vom Typ *_track?.txt löschen</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Toleranz</translation>
    </message>
    <message>
        <source>Value of timestamp gaps accepted without fixing</source>
        <translation>Größe der Zeitstempel-Lücken, die ohne Reparatur hingenommen werden</translation>
    </message>
    <message>
        <source>By default it&apos;s 500. Do not set a value less than 100 else a lot of little artifacts will be considered as gaps, inducing too much useless or even harmful corrections.</source>
        <translation>Standardmäßig 500. Setzen Sie keinen Wert unter 100, sonst werden viele kleine Artefakte als Lücken gewertet, was zu vielen unnötigen oder sogar schädlichen Korrekturen führt.</translation>
    </message>
    <message>
        <source>If True then fixing the .mkv file starts automatically after analysis without further notice</source>
        <translation>Bei True beginnt die Reparatur der .mkv-Datei nach der Analyse automatisch, ohne weitere Nachfrage</translation>
    </message>
    <message>
        <source>Precise</source>
        <translation>Präzise</translation>
    </message>
    <message>
        <source>If True (the default), gaps are found frame by frame in every track and closed without cutting anything; if False, Clusters are compared and gaps cut out by mkvmerge</source>
        <translation>Bei True (Standard) werden Lücken Frame für Frame in jeder Spur gefunden und geschlossen, ohne etwas herauszuschneiden; bei False werden Cluster verglichen und die Lücken von mkvmerge herausgeschnitten</translation>
    </message>
    <message>
        <source>It is on by default: comparing Clusters misses every jump inside a Cluster, and the cut loses the frames around each gap. The closing is written by the program itself in a copy of the file; mkvmerge is needed only when Precise is off.</source>
        <translation>Er ist standardmäßig an: Der Vergleich von Clustern übersieht jeden Sprung innerhalb eines Clusters, und das Herausschneiden verliert die Frames um jede Lücke. Die Schließung schreibt das Programm selbst in eine Kopie der Datei; mkvmerge wird nur gebraucht, wenn Präzise aus ist.</translation>
    </message>
    <message>
        <source>A drop-out is a stretch where a track has no frames while the others go on (a lost signal); it is reported but kept as it is, since closing it would shift that track against the others.</source>
        <translation>Ein Aussetzer ist eine Strecke, in der eine Spur keine Frames hat, während die anderen weiterlaufen (ein verlorenes Signal); er wird gemeldet, bleibt aber, wie er ist, da sein Schließen diese Spur gegen die anderen verschieben würde.</translation>
    </message>
    <message>
        <source>Run script</source>
        <translation>Skript ausführen</translation>
    </message>
    <message>
        <source>Load a Pascal script, compile it and run it</source>
        <translation>Ein Pascal-Skript laden, kompilieren und ausführen</translation>
    </message>
    <message>
        <source>Display or Hide the script page</source>
        <translation>Die Skriptseite anzeigen oder ausblenden</translation>
    </message>
    <message>
        <source>Display or Hide the Help Page</source>
        <translation>Die Hilfeseite anzeigen oder ausblenden</translation>
    </message>
    <message>
        <source>Display or Hide the page &quot;About...&quot; that contains information about this application</source>
        <translation>Die Seite &quot;Über...&quot; mit Informationen über diese Anwendung anzeigen oder ausblenden</translation>
    </message>
    <message>
        <source>Display or Hide the page of Settings</source>
        <translation>Die Seite der Einstellungen anzeigen oder ausblenden</translation>
    </message>
    <message>
        <source>Quit the application</source>
        <translation>Die Anwendung beenden</translation>
    </message>
    <message>
        <source>Prepare an email to Orvane</source>
        <translation>Eine E-Mail an Orvane vorbereiten</translation>
    </message>
    <message>
        <source>Display the homepage of this application</source>
        <translation>Die Homepage dieser Anwendung anzeigen</translation>
    </message>
    <message>
        <source>Settings may also be called Options or Preferences.</source>
        <translation>Einstellungen heißen auch Optionen oder Präferenzen.</translation>
    </message>
    <message>
        <source>Web</source>
        <translation>Web</translation>
    </message>
    <message>
        <source>Uses your default web browser.</source>
        <translation>Verwendet Ihren Standard-Webbrowser.</translation>
    </message>
    <message>
        <source>Save the Preferences in an ini file when quit</source>
        <translation>Die Einstellungen beim Beenden in einer ini-Datei speichern</translation>
    </message>
    <message>
        <source>Makes the application portable</source>
        <translation>Macht die Anwendung portabel</translation>
    </message>
    <message>
        <source>Does not save the Preferences when quit</source>
        <translation>Speichert die Einstellungen beim Beenden nicht</translation>
    </message>
    <message>
        <source>No confirmation will be requested</source>
        <translation>Es wird keine Bestätigung verlangt</translation>
    </message>
    <message>
        <source>Save the Preferences in the user configuration when quit</source>
        <translation>Die Einstellungen beim Beenden in der Benutzerkonfiguration speichern</translation>
    </message>
    <message>
        <source>It&apos;s the normal mode</source>
        <translation>Das ist der normale Modus</translation>
    </message>
    <message>
        <source>### No script engine</source>
        <translation>### Keine Skript-Engine</translation>
    </message>
    <message>
        <source>### Cannot open file &quot;%1&quot;</source>
        <translation>### Die Datei &quot;%1&quot; kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>### A script is already running</source>
        <translation>### Ein Skript läuft bereits</translation>
    </message>
    <message>
        <source>### The script in the editor was kept: it has changes that are not saved</source>
        <translation>### Das Skript im Editor wurde behalten: Es hat ungespeicherte Änderungen</translation>
    </message>
    <message>
        <source>### Executed, but %1 %2 failed</source>
        <translation>### Ausgeführt, aber %1 %2 fehlgeschlagen</translation>
    </message>
    <message>
        <source>command</source>
        <translation>Befehl</translation>
    </message>
    <message>
        <source>commands</source>
        <translation>Befehle</translation>
    </message>
    <message>
        <source>no mkvmerge program is set (/k=PATH names it).</source>
        <translation>kein mkvmerge-Programm ist festgelegt (/k=PFAD gibt es an).</translation>
    </message>
    <message>
        <source>its command is not available now.</source>
        <translation>sein Befehl ist derzeit nicht verfügbar.</translation>
    </message>
    <message>
        <source> The switches after it were not carried out.</source>
        <translation> Die Schalter danach wurden nicht ausgeführt.</translation>
    </message>
    <message>
        <source>%1 is not from %2 to %3: the tolerance stays %4.</source>
        <translation>%1 liegt nicht zwischen %2 und %3: Die Toleranz bleibt %4.</translation>
    </message>
    <message>
        <source>&lt;Size 10&gt;Open a &lt;i&gt;.mkv&lt;/i&gt;  file for analysis and possibly fix the timestamp gaps that could hang its playback.&lt;br&gt;&lt;br&gt;You may use the button &lt;link open&gt;Open&lt;/link&gt; to select a file, or drag and drop one from a folder, or else &lt;link paste&gt;paste&lt;/link&gt; it  (with CTRL+V) or lthe Paste Button if the file has been copied to the clipboard.&lt;br&gt;&lt;br&gt;The analysis will start immediately, and may last until a few minutes.</source>
        <translation>&lt;Size 10&gt;Öffnen Sie eine &lt;i&gt;.mkv&lt;/i&gt;-Datei, um sie zu analysieren und gegebenenfalls die Zeitstempel-Lücken zu reparieren, an denen ihre Wiedergabe hängen bleiben könnte.&lt;br&gt;&lt;br&gt;Sie können mit der Schaltfläche &lt;link open&gt;Öffnen&lt;/link&gt; eine Datei wählen, eine aus einem Ordner hierher ziehen oder sie &lt;link paste&gt;einfügen&lt;/link&gt; (mit STRG+V) oder mit der Schaltfläche Einfügen, wenn die Datei in die Zwischenablage kopiert wurde.&lt;br&gt;&lt;br&gt;Die Analyse beginnt sofort und kann bis zu einigen Minuten dauern.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;Please wait during analysis of the file&lt;br&gt;&lt;b&gt;</source>
        <translation>&lt;br&gt;&lt;br&gt;Bitte warten Sie während der Analyse der Datei&lt;br&gt;&lt;b&gt;</translation>
    </message>
    <message>
        <source>&lt;/b&gt;&lt;br&gt;&lt;br&gt;&lt;br&gt;&lt;br&gt;You may abort it by typing the key  &lt;link esc&gt;Esc&lt;/link&gt; on the keyboard or by clicking on the button &lt;link esc&gt;Esc&lt;/link&gt; below.</source>
        <translation>&lt;/b&gt;&lt;br&gt;&lt;br&gt;&lt;br&gt;&lt;br&gt;Sie können sie mit der Taste &lt;link esc&gt;Esc&lt;/link&gt; auf der Tastatur oder mit einem Klick auf die Schaltfläche &lt;link esc&gt;Esc&lt;/link&gt; unten abbrechen.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;The file &lt;i&gt;</source>
        <translation>&lt;br&gt;&lt;br&gt;Die Datei &lt;i&gt;</translation>
    </message>
    <message>
        <source>&lt;/i&gt; was not found by &lt;i&gt;Varnock&lt;/i&gt;.&lt;br&gt;It is not possible to launch repair of the video &lt;i&gt;</source>
        <translation>&lt;/i&gt; wurde von &lt;i&gt;Varnock&lt;/i&gt; nicht gefunden.&lt;br&gt;Die Reparatur des Videos &lt;i&gt;</translation>
    </message>
    <message>
        <source>&lt;/i&gt;.&lt;br&gt;Check if it is présent and indicate its localization in the Settings (F10)</source>
        <translation>&lt;/i&gt; kann nicht gestartet werden.&lt;br&gt;Prüfen Sie, ob sie vorhanden ist, und geben Sie ihren Ort in den Einstellungen (F10) an</translation>
    </message>
    <message>
        <source>.&lt;br&gt;It is needed because the jumps of this file cannot be closed in place: </source>
        <translation>.&lt;br&gt;Sie wird gebraucht, weil die Sprünge dieser Datei nicht direkt in der Datei geschlossen werden können: </translation>
    </message>
    <message>
        <source> clusters have been analysed.&lt;br&gt;</source>
        <translation> Cluster wurden analysiert.&lt;br&gt;</translation>
    </message>
    <message>
        <source>&lt;color Maroon&gt;This file holds %1 recordings; only the first is analysed.&lt;/color&gt;&lt;br&gt;</source>
        <translation>&lt;color Maroon&gt;Diese Datei enthält %1 Aufnahmen; nur die erste wird analysiert.&lt;/color&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;color Green&gt;&lt;B&gt;*** There is no gap ***&lt;/B&gt;&lt;/color&gt;.</source>
        <translation>&lt;br&gt;&lt;color Green&gt;&lt;B&gt;*** Es gibt keine Lücke ***&lt;/B&gt;&lt;/color&gt;.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;color red&gt;&lt;B&gt;=&gt; There is a gap&lt;/B&gt;&lt;/color&gt;:</source>
        <translation>&lt;br&gt;&lt;color red&gt;&lt;B&gt;=&gt; Es gibt eine Lücke&lt;/B&gt;&lt;/color&gt;:</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;color red&gt;&lt;B&gt;=&gt; There are  </source>
        <translation>&lt;br&gt;&lt;color red&gt;&lt;B&gt;=&gt; Es gibt  </translation>
    </message>
    <message>
        <source> gaps ###&lt;/B&gt;&lt;/color&gt;:</source>
        <translation> Lücken ###&lt;/B&gt;&lt;/color&gt;:</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;Click on &lt;link fix&gt;Fix&lt;/link&gt; to keep every whole frame in a new file.</source>
        <translation>&lt;br&gt;&lt;br&gt;Klicken Sie auf &lt;link fix&gt;Reparieren&lt;/link&gt;, um jeden ganzen Frame in einer neuen Datei zu behalten.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;Click on &lt;link fix&gt;Fix&lt;/link&gt; to write it anew with an index and a duration.</source>
        <translation>&lt;br&gt;&lt;br&gt;Klicken Sie auf &lt;link fix&gt;Reparieren&lt;/link&gt;, um sie mit Index und Dauer neu zu schreiben.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;Varnock has not found any incorrect timestamp gap to be fixed.</source>
        <translation>&lt;br&gt;&lt;br&gt;Varnock hat keine fehlerhafte Zeitstempel-Lücke zum Reparieren gefunden.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;Click on &lt;link fix&gt;Fix&lt;/link&gt; to fix it.</source>
        <translation>&lt;br&gt;&lt;br&gt;Klicken Sie auf &lt;link fix&gt;Reparieren&lt;/link&gt;, um sie zu reparieren.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;Click on &lt;link fix&gt;Repair&lt;/link&gt; to fix it.</source>
        <translation>&lt;br&gt;&lt;br&gt;Klicken Sie auf &lt;link fix&gt;Reparieren&lt;/link&gt;, um sie zu reparieren.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;An &lt;color Maroon&gt;error&lt;/color&gt; occured while analysing the file &lt;b&gt;</source>
        <translation>&lt;br&gt;&lt;br&gt;Ein &lt;color Maroon&gt;Fehler&lt;/color&gt; ist bei der Analyse der Datei &lt;b&gt;</translation>
    </message>
    <message>
        <source>&lt;/b&gt;&lt;br&gt;Maybe this file does not comply with the specifications of .mkv videos, or contains errors that Varnock cannot fix.</source>
        <translation>&lt;/b&gt; aufgetreten.&lt;br&gt;Vielleicht entspricht diese Datei nicht den Spezifikationen von .mkv-Videos oder enthält Fehler, die Varnock nicht reparieren kann.</translation>
    </message>
    <message>
        <source>Analysis has been aborted by the user..</source>
        <translation>Die Analyse wurde vom Benutzer abgebrochen.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;An &lt;color Maroon&gt;error&lt;/color&gt; occured while opening the file &lt;b&gt;</source>
        <translation>&lt;br&gt;&lt;br&gt;Ein &lt;color Maroon&gt;Fehler&lt;/color&gt; ist beim Öffnen der Datei &lt;b&gt;</translation>
    </message>
    <message>
        <source>&lt;/b&gt;&lt;br&gt;Verify if actually it exits, or if it is not locked by another application </source>
        <translation>&lt;/b&gt; aufgetreten.&lt;br&gt;Prüfen Sie, ob sie wirklich existiert oder nicht von einer anderen Anwendung gesperrt ist </translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;Please wait during creation of the file&lt;br&gt;&lt;b&gt;</source>
        <translation>&lt;br&gt;&lt;br&gt;Bitte warten Sie, während die Datei erstellt wird&lt;br&gt;&lt;b&gt;</translation>
    </message>
    <message>
        <source>&lt;/b&gt;.&lt;br&gt;&lt;br&gt;&lt;br&gt;&lt;br&gt;You may abort it by typing the key &lt;link esc&gt;Esc&lt;/link&gt; on the keyboard or by clicking on the button &lt;link esc&gt;Esc&lt;/link&gt; below.</source>
        <translation>&lt;/b&gt;.&lt;br&gt;&lt;br&gt;&lt;br&gt;&lt;br&gt;Sie können dies mit der Taste &lt;link esc&gt;Esc&lt;/link&gt; auf der Tastatur oder mit einem Klick auf die Schaltfläche &lt;link esc&gt;Esc&lt;/link&gt; unten abbrechen.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;The new file was checked: it has no gap left, an index and a duration.</source>
        <translation>&lt;br&gt;&lt;br&gt;Die neue Datei wurde geprüft: Sie hat keine Lücke mehr, einen Index und eine Dauer.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;The new file was checked: it has no gap left.</source>
        <translation>&lt;br&gt;&lt;br&gt;Die neue Datei wurde geprüft: Sie hat keine Lücke mehr.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;&lt;color Maroon&gt;The new file was checked: it still has no index or no duration.&lt;/color&gt;</source>
        <translation>&lt;br&gt;&lt;br&gt;&lt;color Maroon&gt;Die neue Datei wurde geprüft: Sie hat noch immer keinen Index oder keine Dauer.&lt;/color&gt;</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;&lt;color Maroon&gt;The new file was checked: it still has %1 %2.&lt;/color&gt;</source>
        <translation>&lt;br&gt;&lt;br&gt;&lt;color Maroon&gt;Die neue Datei wurde geprüft: Sie hat noch %1 %2.&lt;/color&gt;</translation>
    </message>
    <message>
        <source>gap</source>
        <translation>Lücke</translation>
    </message>
    <message>
        <source>gaps</source>
        <translation>Lücken</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;The check of the new file was stopped.</source>
        <translation>&lt;br&gt;&lt;br&gt;Die Prüfung der neuen Datei wurde abgebrochen.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;&lt;color Maroon&gt;The new file could not be checked: it could not be analysed.&lt;/color&gt;</source>
        <translation>&lt;br&gt;&lt;br&gt;&lt;color Maroon&gt;Die neue Datei konnte nicht geprüft werden: Sie konnte nicht analysiert werden.&lt;/color&gt;</translation>
    </message>
    <message>
        <source>&lt;br&gt;Every frame was kept.</source>
        <translation>&lt;br&gt;Alle Frames wurden behalten.</translation>
    </message>
    <message>
        <source>&lt;br&gt;Every frame was kept: the jumps were closed, nothing was cut.</source>
        <translation>&lt;br&gt;Alle Frames wurden behalten: Die Sprünge wurden geschlossen, nichts wurde herausgeschnitten.</translation>
    </message>
    <message>
        <source>%1 of %2 %3 frames</source>
        <translation>%1 von %2 %3-Frames</translation>
    </message>
    <message>
        <source>&lt;br&gt;The cut kept </source>
        <translation>&lt;br&gt;Das Herausschneiden hat behalten: </translation>
    </message>
    <message>
        <source>&lt;br&gt;It was written by mkvmerge, as the closing could not be written in place: </source>
        <translation>&lt;br&gt;Sie wurde von mkvmerge geschrieben, da die Schließung nicht direkt in der Datei geschrieben werden konnte: </translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;The file &lt;link dest&gt;</source>
        <translation>&lt;br&gt;&lt;br&gt;Die Datei &lt;link dest&gt;</translation>
    </message>
    <message>
        <source>&lt;/link&gt; has been created.&lt;br&gt;&lt;br&gt;You may click on the link to reach it.</source>
        <translation>&lt;/link&gt; wurde erstellt.&lt;br&gt;&lt;br&gt;Sie können auf den Link klicken, um zu ihr zu gelangen.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;An unexpected &lt;color Maroon&gt;error&lt;/color&gt; occured while creating the file &lt;b&gt;</source>
        <translation>&lt;br&gt;&lt;br&gt;Ein unerwarteter &lt;color Maroon&gt;Fehler&lt;/color&gt; ist beim Erstellen der Datei &lt;b&gt;</translation>
    </message>
    <message>
        <source>&lt;/b&gt;.&lt;br&gt;&lt;br&gt;Check if you have a correct and recent version of mkvmerge.</source>
        <translation>&lt;/b&gt; aufgetreten.&lt;br&gt;&lt;br&gt;Prüfen Sie, ob Sie eine korrekte und aktuelle Version von mkvmerge haben.</translation>
    </message>
    <message>
        <source>No file was written.</source>
        <translation>Es wurde keine Datei geschrieben.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;The file cannot be fixed: the folder where to save it </source>
        <translation>&lt;br&gt;&lt;br&gt;Die Datei kann nicht repariert werden: Der Ordner, in dem sie gespeichert werden soll, </translation>
    </message>
    <message>
        <source>is not set.</source>
        <translation>ist nicht festgelegt.</translation>
    </message>
    <message>
        <source>&lt;/b&gt; does not exist.</source>
        <translation>&lt;/b&gt; existiert nicht.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;No file was written.</source>
        <translation>&lt;br&gt;&lt;br&gt;Es wurde keine Datei geschrieben.</translation>
    </message>
    <message>
        <source>Fixing has been aborted by the user.</source>
        <translation>Die Reparatur wurde vom Benutzer abgebrochen.</translation>
    </message>
    <message>
        <source>The analysis of %1 was stopped.</source>
        <translation>Die Analyse von %1 wurde abgebrochen.</translation>
    </message>
    <message>
        <source>Paste the file  </source>
        <translation>Die Datei  </translation>
    </message>
    <message>
        <source> from the clipboard</source>
        <translation> aus der Zwischenablage einfügen</translation>
    </message>
    <message>
        <source>There is no .mkv file in the clipboard</source>
        <translation>Es gibt keine .mkv-Datei in der Zwischenablage</translation>
    </message>
    <message>
        <source>No .mkv file has been opened.</source>
        <translation>Es wurde keine .mkv-Datei geöffnet.</translation>
    </message>
    <message>
        <source>You may also click here to open a file</source>
        <translation>Sie können auch hier klicken, um eine Datei zu öffnen</translation>
    </message>
    <message>
        <source>You may also click here to paste a file</source>
        <translation>Sie können auch hier klicken, um eine Datei einzufügen</translation>
    </message>
    <message>
        <source> from the clipboard.</source>
        <translation> aus der Zwischenablage.</translation>
    </message>
    <message>
        <source>There is no . mkv file in the clipboard</source>
        <translation>Es gibt keine .mkv-Datei in der Zwischenablage</translation>
    </message>
    <message>
        <source>You may also abort the analysis by clicking here.</source>
        <translation>Sie können die Analyse auch mit einem Klick hier abbrechen.</translation>
    </message>
    <message>
        <source>You may also launch the repair process by clicking here.</source>
        <translation>Sie können die Reparatur auch mit einem Klick hier starten.</translation>
    </message>
    <message>
        <source>Click here to open the parent folder of the .mkv file that is going to be created.</source>
        <translation>Klicken Sie hier, um den übergeordneten Ordner der .mkv-Datei zu öffnen, die erstellt wird.</translation>
    </message>
    <message>
        <source>Turn the precise mode on and analyse the file again.</source>
        <translation>Schalten Sie den präzisen Modus ein und analysieren Sie die Datei erneut.</translation>
    </message>
    <message>
        <source>main</source>
        <translation>Haupt</translation>
    </message>
    <message>
        <source>actions</source>
        <translation>Aktionen</translation>
    </message>
    <message>
        <source>language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Analyse again</source>
        <translation>Erneut analysieren</translation>
    </message>
    <message>
        <source>Analyse the file opened last once more</source>
        <translation>Die zuletzt geöffnete Datei noch einmal analysieren</translation>
    </message>
    <message>
        <source>Open another file</source>
        <translation>Eine andere Datei öffnen</translation>
    </message>
    <message>
        <source>Choose another .mkv file for analysis</source>
        <translation>Eine andere .mkv-Datei zur Analyse wählen</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>Im Ordner zeigen</translation>
    </message>
    <message>
        <source>Show the file just made in its folder</source>
        <translation>Die gerade erstellte Datei in ihrem Ordner zeigen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Open the file just made with the desktop&apos;s player</source>
        <translation>Die gerade erstellte Datei mit dem Player des Desktops öffnen</translation>
    </message>
    <message>
        <source>Analysing frame by frame (precise mode)</source>
        <translation>Analyse Frame für Frame (präziser Modus)</translation>
    </message>
    <message>
        <source>Analysed frame by frame (precise mode)</source>
        <translation>Frame für Frame analysiert (präziser Modus)</translation>
    </message>
    <message>
        <source>Analysing by Cluster (precise mode off)</source>
        <translation>Analyse nach Clustern (präziser Modus aus)</translation>
    </message>
    <message>
        <source>Analysed by Cluster (precise mode off)</source>
        <translation>Nach Clustern analysiert (präziser Modus aus)</translation>
    </message>
    <message>
        <source>The desktop could not show %1: no file manager or program answered.</source>
        <translation>Der Desktop konnte %1 nicht zeigen: Kein Dateimanager und kein Programm hat geantwortet.</translation>
    </message>
</context>
<context>
    <name>THelpForm</name>
    <message>
        <source>Help for Shortcuts, Script and Macros</source>
        <translation>Hilfe zu Tastenkürzeln, Skripten und Makros</translation>
    </message>
    <message>
        <source>&lt;i&gt;Switch:    &lt;/i&gt;&lt;B&gt;&lt;color Navy&gt;&lt;size 10&gt;</source>
        <translation>&lt;i&gt;Schalter:    &lt;/i&gt;&lt;B&gt;&lt;color Navy&gt;&lt;size 10&gt;</translation>
    </message>
    <message>
        <source>&lt;i&gt;Switch:    &lt;/i&gt;&lt;B&gt;&lt;color Navy&gt;&lt;size 10&gt; N/A &lt;/size&gt;&lt;/color&gt;&lt;/B&gt;</source>
        <translation>&lt;i&gt;Schalter:    &lt;/i&gt;&lt;B&gt;&lt;color Navy&gt;&lt;size 10&gt; – &lt;/size&gt;&lt;/color&gt;&lt;/B&gt;</translation>
    </message>
    <message>
        <source>For instance:&lt;br&gt;&lt;font Courier New&gt;</source>
        <translation>Zum Beispiel:&lt;br&gt;&lt;font Courier New&gt;</translation>
    </message>
    <message>
        <source> N/A </source>
        <translation> – </translation>
    </message>
</context>
<context>
    <name>TOptionsFrame</name>
    <message>
        <source>A whole number of milliseconds, 1 or more; a text that is not a number gives 500.</source>
        <translation>Eine ganze Zahl von Millisekunden, 1 oder mehr; ein Text, der keine Zahl ist, ergibt 500.</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Präferenzen</translation>
    </message>
    <message>
        <source>Save the preferences when quit</source>
        <translation>Einstellungen beim Beenden speichern</translation>
    </message>
    <message>
        <source>Indicate where the Preferences will be saved in order to retrieve them at next start.</source>
        <translation>Geben Sie an, wo die Einstellungen gespeichert werden, damit sie beim nächsten Start wieder da sind.</translation>
    </message>
    <message>
        <source>Normal Mode (user configuration)</source>
        <translation>Normaler Modus (Benutzerkonfiguration)</translation>
    </message>
    <message>
        <source>Portable Mode ( USB key)</source>
        <translation>Portabler Modus (USB-Stick)</translation>
    </message>
    <message>
        <source>Do not save when quit</source>
        <translation>Beim Beenden nicht speichern</translation>
    </message>
    <message>
        <source>Indicate if your preferences should be saved in the user configuration or into an ini-file (making the application portable) in order to retrieve them at next launch.</source>
        <translation>Geben Sie an, ob Ihre Einstellungen in der Benutzerkonfiguration oder in einer ini-Datei (die die Anwendung portabel macht) gespeichert werden sollen, damit sie beim nächsten Start wieder da sind.</translation>
    </message>
    <message>
        <source>MKVmerge</source>
        <translation>MKVmerge</translation>
    </message>
    <message>
        <source>mkvmerge file</source>
        <translation>mkvmerge-Datei</translation>
    </message>
    <message>
        <source>|All files|*</source>
        <translation>|Alle Dateien|*</translation>
    </message>
    <message>
        <source>Browse for the mkvmerge program</source>
        <translation>Das mkvmerge-Programm suchen</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>nicht gefunden</translation>
    </message>
    <message>
        <source>The file </source>
        <translation>Die Datei </translation>
    </message>
    <message>
        <source> has not been found. Copy it to a folder on your system and indicate here its location.</source>
        <translation> wurde nicht gefunden. Kopieren Sie sie in einen Ordner Ihres Systems und geben Sie hier ihren Ort an.</translation>
    </message>
    <message>
        <source>Check the box below if fixing the file should start automatically after analysis. </source>
        <translation>Kreuzen Sie das Feld unten an, wenn die Reparatur der Datei nach der Analyse automatisch beginnen soll. </translation>
    </message>
    <message>
        <source>Move on with fixing</source>
        <translation>Mit der Reparatur fortfahren</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>The fixed file will have the same name as the original file but with extension _fixed.mkv .
The original file will remain unchanged.

Indicate here if the fixed file shall be created in the same folder as the original one, that is the default choice, or else in which folder.</source>
        <translation>Die reparierte Datei bekommt denselben Namen wie die Originaldatei, aber mit der Endung _fixed.mkv.
Die Originaldatei bleibt unverändert.

Geben Sie hier an, ob die reparierte Datei im selben Ordner wie das Original erstellt werden soll, was die Voreinstellung ist, oder sonst in welchem Ordner.</translation>
    </message>
    <message>
        <source>Create the fixed  mkv files in the same folder as the original file</source>
        <translation>Die reparierten mkv-Dateien im selben Ordner wie die Originaldatei erstellen</translation>
    </message>
    <message>
        <source>Otherwise indicate in which folder they shall be saved:</source>
        <translation>Andernfalls geben Sie an, in welchem Ordner sie gespeichert werden:</translation>
    </message>
    <message>
        <source>Folder of the fixed files</source>
        <translation>Ordner der reparierten Dateien</translation>
    </message>
    <message>
        <source>Browse for the folder of the fixed files</source>
        <translation>Den Ordner der reparierten Dateien suchen</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Erweitert</translation>
    </message>
    <message>
        <source>Folder for saving the temporary files</source>
        <translation>Ordner für die temporären Dateien</translation>
    </message>
    <message>
        <source>Browse for the folder of the temporary files</source>
        <translation>Den Ordner der temporären Dateien suchen</translation>
    </message>
    <message>
        <source>Tolerance in milli sec</source>
        <translation>Toleranz in Millisekunden</translation>
    </message>
    <message>
        <source>Precise</source>
        <translation>Präzise</translation>
    </message>
    <message>
        <source>On (the default): jumps are found frame by frame and closed in a copy of the file, every frame kept, no mkvmerge needed. Off: Clusters are compared, missing the jumps inside one, and mkvmerge cuts the gaps out with the frames around them.</source>
        <translation>An (Standard): Sprünge werden Frame für Frame gefunden und in einer Kopie der Datei geschlossen, alle Frames behalten, kein mkvmerge nötig. Aus: Cluster werden verglichen, was die Sprünge innerhalb eines Clusters übersieht, und mkvmerge schneidet die Lücken mitsamt den Frames um sie herum heraus.</translation>
    </message>
    <message>
        <source>on by default: every frame kept, no mkvmerge needed</source>
        <translation>standardmäßig an: alle Frames behalten, kein mkvmerge nötig</translation>
    </message>
</context>
<context>
    <name>TOrvanePreferences</name>
    <message>
        <source>The preferences file %1 cannot be read or is damaged. %2 starts with its default settings and will not write over that file unless you choose to save the preferences there when you quit.</source>
        <translation>Die Einstellungsdatei %1 kann nicht gelesen werden oder ist beschädigt. %2 startet mit seinen Standardeinstellungen und überschreibt diese Datei nicht, es sei denn, Sie wählen beim Beenden, die Einstellungen dort zu speichern.</translation>
    </message>
    <message>
        <source>The preferences were not saved: the file %1 could not be read at start, and it is kept as it is.</source>
        <translation>Die Einstellungen wurden nicht gespeichert: Die Datei %1 konnte beim Start nicht gelesen werden und bleibt, wie sie ist.</translation>
    </message>
    <message>
        <source>The preferences could not be saved: the file %1 cannot be written. Whatever it held before is left as it was.</source>
        <translation>Die Einstellungen konnten nicht gespeichert werden: Die Datei %1 kann nicht geschrieben werden. Was sie vorher enthielt, bleibt unverändert.</translation>
    </message>
    <message>
        <source> Choose where to keep them, or close the question to go back to %1.</source>
        <translation> Wählen Sie, wo sie aufbewahrt werden sollen, oder schließen Sie die Frage, um zu %1 zurückzukehren.</translation>
    </message>
    <message>
        <source>Saving the preferences of %1</source>
        <translation>Speichern der Einstellungen von %1</translation>
    </message>
    <message>
        <source> Portable mode keeps the preferences in an ini file beside the program, so it cannot be used here: the preferences stay where they are.</source>
        <translation> Der portable Modus speichert die Einstellungen in einer ini-Datei neben dem Programm und kann hier daher nicht verwendet werden: Die Einstellungen bleiben, wo sie sind.</translation>
    </message>
    <message>
        <source>The program&apos;s folder %1 is a system folder, whose files belong to the installed packages.</source>
        <translation>Der Ordner des Programms %1 ist ein Systemordner, dessen Dateien zu den installierten Paketen gehören.</translation>
    </message>
    <message>
        <source>The program&apos;s folder %1 cannot be written.</source>
        <translation>In den Ordner des Programms %1 kann nicht geschrieben werden.</translation>
    </message>
</context>
<context>
    <name>TSavePrefsForm</name>
    <message>
        <source>&lt;br&gt;&lt;size 10&gt;&lt;i&gt;Do you want to save your preferences and find them again on next start?&lt;br&gt;&lt;br&gt;Click on your choice:&lt;/i&gt;&lt;br&gt;&lt;br&gt;* either to save them in the user configuration (normal mode).&lt;br&gt;* either to save them in an ini-file (portable mode).&lt;br&gt;* either not to save them. In the last case, all preferences will be lost, and the default values will be loaded on the next start.&lt;br&gt;&lt;/size&gt;</source>
        <translation>&lt;br&gt;&lt;size 10&gt;&lt;i&gt;Möchten Sie Ihre Einstellungen speichern und beim nächsten Start wiederfinden?&lt;br&gt;&lt;br&gt;Klicken Sie auf Ihre Wahl:&lt;/i&gt;&lt;br&gt;&lt;br&gt;* entweder, um sie in der Benutzerkonfiguration zu speichern (normaler Modus).&lt;br&gt;* oder, um sie in einer ini-Datei zu speichern (portabler Modus).&lt;br&gt;* oder, um sie nicht zu speichern. Im letzten Fall gehen alle Einstellungen verloren, und beim nächsten Start werden die Standardwerte geladen.&lt;br&gt;&lt;/size&gt;</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Save the preferences into the user configuration.
If a ini file exists, it will be deleted.</source>
        <translation>Die Einstellungen in der Benutzerkonfiguration speichern.
Eine vorhandene ini-Datei wird gelöscht.</translation>
    </message>
    <message>
        <source>Portable</source>
        <translation>Portabel</translation>
    </message>
    <message>
        <source>Save the preferences in an ini file.
Deletes the preferences from the user configuration.</source>
        <translation>Die Einstellungen in einer ini-Datei speichern.
Löscht die Einstellungen aus der Benutzerkonfiguration.</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Quit without saving any preferences.
If they exist in an ini file or in the user configuration,
they will be deleted.</source>
        <translation>Beenden, ohne Einstellungen zu speichern.
Wenn sie in einer ini-Datei oder in der Benutzerkonfiguration vorhanden sind,
werden sie gelöscht.</translation>
    </message>
</context>
<context>
    <name>TScriptAction</name>
    <message>
        <source>The action of %1 no longer exists</source>
        <translation>Die Aktion von %1 existiert nicht mehr</translation>
    </message>
    <message>
        <source>a whole number from %1 to %2</source>
        <translation>eine ganze Zahl von %1 bis %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a value for %2: it takes %3. %2 stays %4.</source>
        <translation>&quot;%1&quot; ist kein gültiger Wert für %2, das %3 nimmt. %2 bleibt %4.</translation>
    </message>
    <message>
        <source>%1 takes %2, not %3</source>
        <translation>%1 nimmt %2, nicht %3</translation>
    </message>
    <message>
        <source>The %1 kept in the settings, &quot;%2&quot;, is not %3: %4 is used instead.</source>
        <translation>Der in den Einstellungen gespeicherte Wert von %1, &quot;%2&quot;, ist nicht %3: Stattdessen wird %4 verwendet.</translation>
    </message>
</context>
<context>
    <name>TScriptFrame</name>
    <message>
        <source>Pascal scripts (*.pas)</source>
        <translation>Pascal-Skripte (*.pas)</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>//Write a script between begin and end.
//Don&apos;t forget to finish each command by  ;

begin

end.</source>
        <translation>//Schreiben Sie ein Skript zwischen begin und end.
//Vergessen Sie nicht, jeden Befehl mit  ; abzuschließen

begin

end.</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Execute</source>
        <translation>Ausführen</translation>
    </message>
    <message>
        <source>Stop script</source>
        <translation>Skript anhalten</translation>
    </message>
    <message>
        <source>Stop the running script (Esc)</source>
        <translation>Das laufende Skript anhalten (Esc)</translation>
    </message>
    <message>
        <source>A script is running: Esc or Stop script ends it.</source>
        <translation>Ein Skript läuft: Esc oder Skript anhalten beendet es.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Macros</source>
        <translation>Makros</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Compile and run the script (F9)</source>
        <translation>Das Skript kompilieren und ausführen (F9)</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Die Datei &quot;%1&quot; kann nicht geöffnet werden. %2</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation>Die Datei &quot;%1&quot; kann nicht erstellt werden. %2</translation>
    </message>
    <message>
        <source>Open a script</source>
        <translation>Ein Skript öffnen</translation>
    </message>
    <message>
        <source>Save the script</source>
        <translation>Das Skript speichern</translation>
    </message>
    <message>
        <source>The script has changes that are not saved.</source>
        <translation>Das Skript hat ungespeicherte Änderungen.</translation>
    </message>
    <message>
        <source>Save them before the script goes?</source>
        <translation>Sollen sie gespeichert werden, bevor das Skript verschwindet?</translation>
    </message>
    <message>
        <source>### A script is already running: wait for its end or abort it</source>
        <translation>### Ein Skript läuft bereits: Warten Sie sein Ende ab oder brechen Sie es ab</translation>
    </message>
    <message>
        <source>The macro recorder replaces the script in the editor, which has changes that are not saved. Start recording anyway?</source>
        <translation>Der Makrorekorder ersetzt das Skript im Editor, das ungespeicherte Änderungen hat. Trotzdem mit der Aufnahme beginnen?</translation>
    </message>
</context>
<context>
    <name>TTextGauge</name>
    <message>
        <source>Value must be between %1 and %2</source>
        <translation>Der Wert muss zwischen %1 und %2 liegen</translation>
    </message>
</context>
<context>
    <name>TVxAppliMan</name>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>Type %1 to close this page or &lt;link %2&gt;click here&lt;/link&gt;.</source>
        <translation>Zum Schließen %1 drücken oder &lt;link %2&gt;hier klicken&lt;/link&gt;.</translation>
    </message>
    <message>
        <source>Script</source>
        <translation>Skript</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>Homepage</translation>
    </message>
    <message>
        <source>It uses </source>
        <translation>Es verwendet </translation>
    </message>
    <message>
        <source>%1 has been written by &lt;b&gt;%2&lt;/b&gt; in C++ with the Qt toolkit. %3 Its last update has been made on %4. &lt;br&gt;&lt;br&gt;To check for updates, or get help visit the &lt;url %5&gt;homepage&lt;/url&gt; or read the &lt;url %6&gt;documentation&lt;/url&gt; of %7. To report bugs or make suggestions, contribute to the &lt;url %8&gt;forum &lt;/url&gt;of %9.&lt;/Font&gt;</source>
        <translation>%1 wurde von &lt;b&gt;%2&lt;/b&gt; in C++ mit dem Qt-Toolkit geschrieben. %3 Die letzte Aktualisierung stammt vom %4. &lt;br&gt;&lt;br&gt;Um nach Aktualisierungen zu sehen oder Hilfe zu bekommen, besuchen Sie die &lt;url %5&gt;Homepage&lt;/url&gt; oder lesen Sie die &lt;url %6&gt;Dokumentation&lt;/url&gt; von %7. Um Fehler zu melden oder Vorschläge zu machen, beteiligen Sie sich am &lt;url %8&gt;Forum &lt;/url&gt;von %9.&lt;/Font&gt;</translation>
    </message>
    <message>
        <source>Manual: &lt;b&gt;man varnock&lt;/b&gt;&lt;br&gt;README and example scripts:&lt;br&gt;&lt;b&gt;</source>
        <translation>Handbuch: &lt;b&gt;man varnock&lt;/b&gt;&lt;br&gt;README und Beispielskripte:&lt;br&gt;&lt;b&gt;</translation>
    </message>
    <message>
        <source>Click to close this page<byte value="xd"/>
and return to the application</source>
        <translation>Klicken Sie, um diese Seite zu schließen<byte value="xd"/>
und zur Anwendung zurückzukehren</translation>
    </message>
    <message>
        <source>Open the web site </source>
        <translation>Die Website öffnen: </translation>
    </message>
    <message>
        <source>Send an e-mail to  </source>
        <translation>Eine E-Mail senden an  </translation>
    </message>
</context>
<context>
    <name>TVxScript</name>
    <message>
        <source>The first entry of the folder that matches the mask (wildcards * and ?), files and folders, with the folder in front; empty when none matches.</source>
        <translation>Der erste Eintrag des Ordners, der zur Maske passt (Platzhalter * und ?), Dateien und Ordner, mit dem Ordner davor; leer, wenn keiner passt.</translation>
    </message>
    <message>
        <source>The next entry of the walk that findfirst started; empty after the last.</source>
        <translation>Der nächste Eintrag des mit findfirst begonnenen Durchlaufs; leer nach dem letzten.</translation>
    </message>
    <message>
        <source>Ends the walk of findfirst.</source>
        <translation>Beendet den Durchlauf von findfirst.</translation>
    </message>
    <message>
        <source>Shows the text in a message box and waits for OK; in a run given /quit, writes it to standard error and goes on.</source>
        <translation>Zeigt den Text in einem Meldungsfenster und wartet auf OK; in einem Lauf mit /quit schreibt es ihn auf die Standardfehlerausgabe und macht weiter.</translation>
    </message>
    <message>
        <source>Waits so many milliseconds.</source>
        <translation>Wartet so viele Millisekunden.</translation>
    </message>
    <message>
        <source>Creates the folder and every missing folder above it.</source>
        <translation>Erstellt den Ordner und jeden fehlenden Ordner darüber.</translation>
    </message>
    <message>
        <source>The file name with its extension replaced (or added when it has none).</source>
        <translation>Der Dateiname mit ersetzter Endung (oder hinzugefügter, wenn er keine hat).</translation>
    </message>
    <message>
        <source>Moves the file to the trash; False when it cannot go there (it then stays where it is).</source>
        <translation>Verschiebt die Datei in den Papierkorb; False, wenn sie nicht dorthin kann (sie bleibt dann, wo sie ist).</translation>
    </message>
    <message>
        <source>Renames or moves a file to the full name given.</source>
        <translation>Benennt eine Datei um oder verschiebt sie an den angegebenen vollständigen Namen.</translation>
    </message>
    <message>
        <source>The name without its folder.</source>
        <translation>Der Name ohne seinen Ordner.</translation>
    </message>
    <message>
        <source>The folder of the name, with its last separator.</source>
        <translation>Der Ordner des Namens, mit seinem letzten Trennzeichen.</translation>
    </message>
    <message>
        <source>The extension with its dot; empty when the name has none.</source>
        <translation>Die Endung mit ihrem Punkt; leer, wenn der Name keine hat.</translation>
    </message>
    <message>
        <source>### Compilation Failed</source>
        <translation>### Kompilierung fehlgeschlagen</translation>
    </message>
    <message>
        <source>*** Compilation succeeded ***</source>
        <translation>*** Kompilierung erfolgreich ***</translation>
    </message>
    <message>
        <source>### Compilation not Ready</source>
        <translation>### Kompilierung nicht bereit</translation>
    </message>
    <message>
        <source>*** Succesfully Executed ***</source>
        <translation>*** Erfolgreich ausgeführt ***</translation>
    </message>
    <message>
        <source>### Error while executing: </source>
        <translation>### Fehler bei der Ausführung: </translation>
    </message>
    <message>
        <source>*** Execution Aborted by user ***</source>
        <translation>*** Ausführung vom Benutzer abgebrochen ***</translation>
    </message>
    <message>
        <source>Unable to create directory</source>
        <translation>Der Ordner kann nicht erstellt werden</translation>
    </message>
    <message>
        <source>A colour of the system&apos;s scheme.</source>
        <translation>Eine Farbe des Systemschemas.</translation>
    </message>
    <message>
        <source>A colour: $00BBGGRR, blue in the high byte.</source>
        <translation>Eine Farbe: $00BBGGRR, Blau im höchsten Byte.</translation>
    </message>
    <message>
        <source>The seconds in a day.</source>
        <translation>Die Sekunden eines Tages.</translation>
    </message>
    <message>
        <source>The milliseconds in a day.</source>
        <translation>Die Millisekunden eines Tages.</translation>
    </message>
    <message>
        <source>//Macro recorder on </source>
        <translation>//Makrorekorder gestartet am </translation>
    </message>
</context>
<context>
    <name>TimelinePicture</name>
    <message>
        <source>video </source>
        <translation>Video </translation>
    </message>
    <message>
        <source>audio </source>
        <translation>Audio </translation>
    </message>
    <message>
        <source>subtitles </source>
        <translation>Untertitel </translation>
    </message>
    <message>
        <source>track </source>
        <translation>Spur </translation>
    </message>
    <message>
        <source>video frames</source>
        <translation>Video-Frames</translation>
    </message>
    <message>
        <source>audio frames</source>
        <translation>Audio-Frames</translation>
    </message>
    <message>
        <source>subtitles</source>
        <translation>Untertitel</translation>
    </message>
    <message>
        <source>jump</source>
        <translation>Sprung</translation>
    </message>
    <message>
        <source>gap</source>
        <translation>Lücke</translation>
    </message>
    <message>
        <source>jump (precise mode)</source>
        <translation>Sprung (präziser Modus)</translation>
    </message>
    <message>
        <source>drop-out</source>
        <translation>Aussetzer</translation>
    </message>
    <message>
        <source> (video)</source>
        <translation> (Video)</translation>
    </message>
    <message>
        <source> (audio)</source>
        <translation> (Audio)</translation>
    </message>
    <message>
        <source> (subtitles)</source>
        <translation> (Untertitel)</translation>
    </message>
    <message>
        <source>Jump %1: the repair closes it</source>
        <translation>Sprung %1: Die Reparatur schließt ihn</translation>
    </message>
    <message>
        <source>Gap %1: the repair cuts it out</source>
        <translation>Lücke %1: Die Reparatur schneidet sie heraus</translation>
    </message>
    <message>
        <source>Jump %1, found frame by frame: the precise mode closes it</source>
        <translation>Sprung %1, Frame für Frame gefunden: Der präzise Modus schließt ihn</translation>
    </message>
    <message>
        <source>Drop-out of %1 %2: kept as it is</source>
        <translation>Aussetzer von %1 %2: bleibt, wie er ist</translation>
    </message>
    <message>
        <source>jumps</source>
        <translation>Sprünge</translation>
    </message>
    <message>
        <source>gaps</source>
        <translation>Lücken</translation>
    </message>
    <message>
        <source>drop-outs</source>
        <translation>Aussetzer</translation>
    </message>
    <message>
        <source>jumps (precise mode)</source>
        <translation>Sprünge (präziser Modus)</translation>
    </message>
    <message>
        <source>%1 closer than a pixel</source>
        <translation>%1, dichter als ein Pixel</translation>
    </message>
    <message>
        <source>%1 of %2 from %3 to %4, closer than a pixel here: </source>
        <translation>%1 in %2 von %3 bis %4, hier dichter als ein Pixel: </translation>
    </message>
    <message>
        <source>%1 from %2 to %3, closer than a pixel here: </source>
        <translation>%1 von %2 bis %3, hier dichter als ein Pixel: </translation>
    </message>
    <message>
        <source>the repair closes them</source>
        <translation>die Reparatur schließt sie</translation>
    </message>
    <message>
        <source>the repair cuts them out</source>
        <translation>die Reparatur schneidet sie heraus</translation>
    </message>
    <message>
        <source>found frame by frame, the precise mode closes them</source>
        <translation>Frame für Frame gefunden, der präzise Modus schließt sie</translation>
    </message>
    <message>
        <source>kept as they are</source>
        <translation>bleiben, wie sie sind</translation>
    </message>
</context>
<context>
    <name>TrackType</name>
    <message>
        <source>video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>subtitle</source>
        <translation>Untertitel</translation>
    </message>
    <message>
        <source>other</source>
        <translation>andere</translation>
    </message>
</context>
<context>
    <name>Workflow</name>
    <message>
        <source>The recording stops at %1: the rest of the file was never written.</source>
        <translation>Die Aufnahme endet bei %1: Der Rest der Datei wurde nie geschrieben.</translation>
    </message>
    <message>
        <source>Players cannot seek in this file: it has no index.</source>
        <translation>Player können in dieser Datei nicht springen: Sie hat keinen Index.</translation>
    </message>
    <message>
        <source>Players cannot show how long this file is: it has no duration.</source>
        <translation>Player können nicht anzeigen, wie lang diese Datei ist: Sie hat keine Dauer.</translation>
    </message>
    <message>
        <source>This is a folder, not a file.</source>
        <translation>Das ist ein Ordner, keine Datei.</translation>
    </message>
    <message>
        <source>The file&apos;s name is not valid UTF-8 text, so it cannot be opened: rename the file.</source>
        <translation>Der Name der Datei ist kein gültiger UTF-8-Text, daher kann sie nicht geöffnet werden: Benennen Sie die Datei um.</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>Die Datei existiert nicht.</translation>
    </message>
    <message>
        <source>This is not a regular file (a pipe, a socket or a device).</source>
        <translation>Das ist keine reguläre Datei (eine Pipe, ein Socket oder ein Gerät).</translation>
    </message>
    <message>
        <source>The file cannot be read: no permission.</source>
        <translation>Die Datei kann nicht gelesen werden: keine Berechtigung.</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>Die Datei kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The file cannot be opened: %1.</source>
        <translation>Die Datei kann nicht geöffnet werden: %1.</translation>
    </message>
    <message>
        <source>This is not a Matroska file.</source>
        <translation>Das ist keine Matroska-Datei.</translation>
    </message>
    <message>
        <source>The file is damaged: it has no Info element, which holds its timing.</source>
        <translation>Die Datei ist beschädigt: Sie hat kein Info-Element, das ihre Zeitbasis enthält.</translation>
    </message>
    <message>
        <source>The file is damaged: it has no Tracks element, the list of its tracks.</source>
        <translation>Die Datei ist beschädigt: Sie hat kein Tracks-Element, die Liste ihrer Spuren.</translation>
    </message>
    <message>
        <source>The file is damaged: it declares more than %1 tracks (at byte %2).</source>
        <translation>Die Datei ist beschädigt: Sie gibt mehr als %1 Spuren an (bei Byte %2).</translation>
    </message>
    <message>
        <source>The file has no video track: gaps are measured on the video.</source>
        <translation>Die Datei hat keine Videospur: Lücken werden am Video gemessen.</translation>
    </message>
    <message>
        <source>The file is cut off at byte %1: a recording that was interrupted, or a copy that did not finish.</source>
        <translation>Die Datei bricht bei Byte %1 ab: eine unterbrochene Aufnahme oder eine nicht fertig gewordene Kopie.</translation>
    </message>
    <message>
        <source>The file is damaged: the element at byte %1 cannot be read.</source>
        <translation>Die Datei ist beschädigt: Das Element bei Byte %1 kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The timestamp files could not be written in the folder %1.</source>
        <translation>Die Zeitstempeldateien konnten nicht in den Ordner %1 geschrieben werden.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>the report could not be written.</source>
        <translation>der Bericht konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source> Try &apos;varnock-cli --help&apos;.</source>
        <translation> Versuchen Sie &apos;varnock-cli --help&apos;.</translation>
    </message>
    <message>
        <source>Usage: varnock [FILE] [SWITCH...]
       varnock --help | --version

Opens the window, analyses FILE (a Matroska file: .mkv, .webm, .mka, .mk3d)
and shows its gaps. Each switch applies a command or a setting as the window
would, in order: /o=FILE opens a file, /x repairs it, /tol=MS sets the
tolerance, /run=SCRIPT runs a Pascal script, /quit closes the window at the
end (exit status 0 when every command succeeded, 1 a script failed, 2 an open,
an analysis or a repair failed). A setting given as /name +name -name
switches it on, off or over. The Help window (F1) and &apos;man varnock&apos; list
every switch.

  -h, --help  this text (as the only argument; else -h hides the Help window)
  --version   the program&apos;s name and version
</source>
        <translation>Aufruf: varnock [DATEI] [SCHALTER...]
        varnock --help | --version

Öffnet das Fenster, analysiert DATEI (eine Matroska-Datei: .mkv, .webm, .mka,
.mk3d) und zeigt ihre Lücken. Jeder Schalter wendet einen Befehl oder eine
Einstellung an, wie es das Fenster täte, der Reihe nach: /o=DATEI öffnet eine
Datei, /x repariert sie, /tol=MS setzt die Toleranz, /run=SKRIPT führt ein
Pascal-Skript aus, /quit schließt am Ende das Fenster (Exit-Status 0, wenn jeder
Befehl gelungen ist, 1, wenn ein Skript fehlschlug, 2, wenn ein Öffnen, eine
Analyse oder eine Reparatur fehlschlug). Eine Einstellung, als /name +name -name
angegeben, wird ein-, aus- oder umgeschaltet. Das Hilfefenster (F1) und
&apos;man varnock&apos; führen jeden Schalter auf.

  -h, --help  dieser Text (nur als einziges Argument; sonst blendet -h das
              Hilfefenster aus)
  --version   Name und Version des Programms
</translation>
    </message>
</context>
</TS>
