<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Descriptions</name>
    <message>
        <source>A two-link arm: press in the drawing area to move its tip to a point.</source>
        <translation>Ein Arm aus zwei Gliedern: Klicken Sie in die Zeichenfläche, um seine Spitze an einen Punkt zu bewegen.</translation>
    </message>
    <message>
        <source>Drawing area</source>
        <translation>Zeichenfläche</translation>
    </message>
    <message>
        <source>The order of the arm&apos;s rotations.</source>
        <translation>Die Reihenfolge der Drehungen des Arms.</translation>
    </message>
    <message>
        <source>Link-1 angles</source>
        <translation>Winkel von Glied 1</translation>
    </message>
    <message>
        <source>The direction of link 1 in degrees, one line per arm move.</source>
        <translation>Die Richtung von Glied 1 in Grad, eine Zeile je Armbewegung.</translation>
    </message>
    <message>
        <source>Link-2 angles</source>
        <translation>Winkel von Glied 2</translation>
    </message>
    <message>
        <source>The direction of link 2 in degrees, one line per arm move.</source>
        <translation>Die Richtung von Glied 2 in Grad, eine Zeile je Armbewegung.</translation>
    </message>
    <message>
        <source>Angle differences</source>
        <translation>Winkeldifferenzen</translation>
    </message>
    <message>
        <source>The link-1 angle minus the link-2 angle, from 0 to 360 degrees, one line per arm move.</source>
        <translation>Der Winkel von Glied 1 minus der Winkel von Glied 2, von 0 bis 360 Grad, eine Zeile je Armbewegung.</translation>
    </message>
    <message>
        <source>Point log</source>
        <translation>Punktprotokoll</translation>
    </message>
    <message>
        <source>The pixels of the last traced path as x,y, one per line; the arm follows them in turn.</source>
        <translation>Die Pixel des zuletzt gezeichneten Pfads als x,y, ein Pixel je Zeile; der Arm fährt sie der Reihe nach an.</translation>
    </message>
    <message>
        <source>Wipe the drawing back to the workspace figure and empty all four panels.</source>
        <translation>Die Zeichnung bis auf die Arbeitsraumfigur löschen und alle vier Felder leeren.</translation>
    </message>
    <message>
        <source>Button2: follow line</source>
        <translation>Button2: Strecke folgen</translation>
    </message>
    <message>
        <source>Trace the segment chosen with Ctrl and drag in red, then move the arm along it point by point.</source>
        <translation>Die mit Strg und Ziehen gewählte Strecke rot zeichnen und den Arm dann Punkt für Punkt an ihr entlangbewegen.</translation>
    </message>
    <message>
        <source>Button3: follow arc</source>
        <translation>Button3: Bogen folgen</translation>
    </message>
    <message>
        <source>Trace the built-in arc in red, then move the arm along it point by point.</source>
        <translation>Den eingebauten Bogen rot zeichnen und den Arm dann Punkt für Punkt an ihm entlangbewegen.</translation>
    </message>
    <message>
        <source>Button4: draw circle</source>
        <translation>Button4: Kreis zeichnen</translation>
    </message>
    <message>
        <source>Draw the animated circle figure around the arm&apos;s base.</source>
        <translation>Die animierte Kreisfigur um den Fußpunkt des Arms zeichnen.</translation>
    </message>
    <message>
        <source>Press to move the arm&apos;s tip to a point within reach; drag with Ctrl and the left button held to choose the segment the arm follows. F6 reaches it from the keyboard.</source>
        <translation>Klicken, um die Spitze des Arms an einen erreichbaren Punkt zu bewegen; mit gedrückter Strg-Taste und linker Maustaste ziehen, um die Strecke zu wählen, der der Arm folgt. Mit F6 ist sie von der Tastatur aus erreichbar.</translation>
    </message>
</context>
<context>
    <name>KeyboardPointer</name>
    <message>
        <source>x %1, y %2</source>
        <translation>x %1, y %2</translation>
    </message>
    <message>
        <source>Pointer at %1, within reach, %2 from the shoulder.</source>
        <translation>Zeiger bei %1, erreichbar, %2 von der Schulter entfernt.</translation>
    </message>
    <message>
        <source>Pointer at %1, out of reach, %2 from the shoulder.</source>
        <translation>Zeiger bei %1, nicht erreichbar, %2 von der Schulter entfernt.</translation>
    </message>
    <message>
        <source>Arm moved: link 1 at %1 degrees, link 2 at %2 degrees, difference %3 degrees.</source>
        <translation>Arm bewegt: Glied 1 bei %1 Grad, Glied 2 bei %2 Grad, Differenz %3 Grad.</translation>
    </message>
    <message>
        <source>Band started at %1.</source>
        <translation>Band beginnt bei %1.</translation>
    </message>
    <message>
        <source>Out of reach: the arm did not move.</source>
        <translation>Nicht erreichbar: Der Arm hat sich nicht bewegt.</translation>
    </message>
    <message>
        <source>Band closed from %1 to %2.</source>
        <translation>Band abgeschlossen von %1 bis %2.</translation>
    </message>
    <message>
        <source>Left button released.</source>
        <translation>Linke Maustaste losgelassen.</translation>
    </message>
    <message numerus="yes">
        <source>Band from %1 to %2, points logged: %n.</source>
        <translation>
            <numerusform>Band von %1 bis %2, %n Punkt protokolliert.</numerusform>
            <numerusform>Band von %1 bis %2, %n Punkte protokolliert.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PointLogFile</name>
    <message>
        <source>“%1”</source>
        <translation>»%1«</translation>
    </message>
    <message>
        <source>%1 is a folder.</source>
        <translation>%1 ist ein Ordner.</translation>
    </message>
    <message>
        <source>%1 is not a regular file.</source>
        <translation>%1 ist keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <source>%1 could not be written: %2.</source>
        <translation>%1 konnte nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>der Datenträger ist voll</translation>
    </message>
    <message>
        <source>%1 does not exist.</source>
        <translation>%1 existiert nicht.</translation>
    </message>
    <message>
        <source>%1 is a loop of symbolic links, each leading to the next.</source>
        <translation>%1 ist eine Schleife aus symbolischen Links: Jeder verweist auf den nächsten.</translation>
    </message>
    <message>
        <source>%1 is a folder, not a point log.</source>
        <translation>%1 ist ein Ordner, kein Punktprotokoll.</translation>
    </message>
    <message>
        <source>%1 is too large to open: a point log may be at most %2.</source>
        <translation>%1 ist zu groß zum Öffnen: Ein Punktprotokoll darf höchstens %2 groß sein.</translation>
    </message>
    <message>
        <source>%1 could not be read: %2.</source>
        <translation>%1 konnte nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>%1 is not a text file.</source>
        <translation>%1 ist keine Textdatei.</translation>
    </message>
    <message>
        <source>It is the only bad line of %1.</source>
        <translation>Von %1 Zeilen ist nur diese fehlerhaft.</translation>
    </message>
    <message>
        <source>%1 of its %2 lines are bad.</source>
        <translation>%1 von %2 Zeilen sind fehlerhaft.</translation>
    </message>
    <message>
        <source>Each line must be a point “x,y”: two integers joined by a comma, such as “120,-45”.</source>
        <translation>Jede Zeile muss ein Punkt »x,y« sein: zwei ganze Zahlen, durch ein Komma getrennt, etwa »120,-45«.</translation>
    </message>
    <message>
        <source>%1 is not a point log: line %2, “%3”, is longer than %4 bytes, which no point is. %5 %6</source>
        <translation>%1 ist kein Punktprotokoll: Zeile %2, »%3«, ist länger als %4 Byte – so lang ist kein Punkt. %5 %6</translation>
    </message>
    <message>
        <source>%1 is not a point log: line %2, “%3”, is not a point. %4 %5</source>
        <translation>%1 ist kein Punktprotokoll: Zeile %2, »%3«, ist kein Punkt. %4 %5</translation>
    </message>
    <message>
        <source>%1 changed while it was read. Open it again once nothing writes to it.</source>
        <translation>%1 hat sich beim Lesen geändert. Öffnen Sie die Datei erneut, sobald nichts mehr in sie schreibt.</translation>
    </message>
    <message>
        <source>there is not enough memory left</source>
        <translation>der Speicher reicht nicht aus</translation>
    </message>
</context>
<context>
    <name>twolink::CommandLine</name>
    <message>
        <source>no display to open the window on (DISPLAY is not set); run it in a virtual one: xvfb-run -a twolink</source>
        <translation>keine Anzeige für das Fenster (DISPLAY ist nicht gesetzt); starten Sie es in einer virtuellen Anzeige: xvfb-run -a twolink</translation>
    </message>
    <message>
        <source>cannot open display &apos;%1&apos;; without a display, run the window in a virtual one: xvfb-run -a twolink</source>
        <translation>Anzeige »%1« lässt sich nicht öffnen; ohne Anzeige starten Sie das Fenster in einer virtuellen: xvfb-run -a twolink</translation>
    </message>
    <message>
        <source>cannot open the window with the platform plugin &apos;%1&apos;; run it in a virtual display: xvfb-run -a twolink</source>
        <translation>das Fenster lässt sich mit dem Plattform-Plugin »%1« nicht öffnen; starten Sie es in einer virtuellen Anzeige: xvfb-run -a twolink</translation>
    </message>
    <message>
        <source>the window system plugin: xcb, wayland, offscreen...</source>
        <translation>das Plugin des Fenstersystems: xcb, wayland, offscreen …</translation>
    </message>
    <message>
        <source>where to look for window system plugins</source>
        <translation>wo die Plugins des Fenstersystems liegen</translation>
    </message>
    <message>
        <source>the platform theme: the desktop&apos;s dialogs and icons</source>
        <translation>das Erscheinungsbild der Plattform: die Dialoge und Symbole des Desktops</translation>
    </message>
    <message>
        <source>an input plugin to load as well; may be repeated</source>
        <translation>ein zusätzlich zu ladendes Eingabe-Plugin; mehrfach möglich</translation>
    </message>
    <message>
        <source>the widget style: Fusion, Windows</source>
        <translation>der Stil der Bedienelemente: Fusion, Windows</translation>
    </message>
    <message>
        <source>a Qt style sheet for the window</source>
        <translation>eine Qt-Stilvorlage für das Fenster</translation>
    </message>
    <message>
        <source>the X display, in place of the DISPLAY variable</source>
        <translation>die X-Anzeige, anstelle der Umgebungsvariablen DISPLAY</translation>
    </message>
    <message>
        <source>lay the window out from right to left</source>
        <translation>das Fenster von rechts nach links anordnen</translation>
    </message>
    <message>
        <source>Usage:</source>
        <translation>Aufruf:</translation>
    </message>
    <message>
        <source>open the window, FILE in its point log</source>
        <translation>das Fenster öffnen, DATEI im Punktprotokoll</translation>
    </message>
    <message>
        <source>the angles for one target</source>
        <translation>die Winkel für ein Ziel</translation>
    </message>
    <message>
        <source>the angles for each line read</source>
        <translation>die Winkel für jede gelesene Zeile</translation>
    </message>
    <message>
        <source>the point log of a segment</source>
        <translation>das Punktprotokoll einer Strecke</translation>
    </message>
    <message>
        <source>the point log of an arc</source>
        <translation>das Punktprotokoll eines Bogens</translation>
    </message>
    <message>
        <source>trace prints the pixels the window&apos;s tracers log, one &quot;x,y&quot; line each: a segment from (X0,Y0) towards (X1,Y1), the end left out; an arc of radius R around (CX,CY) from START towards END degrees in one-degree steps, the end left out, DIR 0 (or up) counting up, counter-clockwise on screen, 1 (or down) counting down. The arc&apos;s whole circle must lie within 32-bit coordinates.</source>
        <translation>trace gibt die Pixel aus, die das Fenster beim Zeichnen protokolliert, je Pixel eine Zeile »x,y«: für eine Strecke von (X0,Y0) in Richtung (X1,Y1), ohne den Endpunkt; für einen Bogen mit Radius R um (CX,CY) von ANFANG bis ENDE Grad in Schritten von einem Grad, ohne das Ende, bei RICHTUNG 0 (oder up) aufwärts gezählt, auf dem Bildschirm gegen den Uhrzeigersinn, bei 1 (oder down) abwärts. Der ganze Kreis des Bogens muss in 32-Bit-Koordinaten liegen.</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Optionen:</translation>
    </message>
    <message>
        <source>show this help and exit</source>
        <translation>diese Hilfe anzeigen und beenden</translation>
    </message>
    <message>
        <source>show this help with Qt&apos;s window options, and exit</source>
        <translation>diese Hilfe mit den Fensteroptionen von Qt anzeigen und beenden</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>die Version anzeigen und beenden</translation>
    </message>
    <message>
        <source>end the options: what follows is FILE or the command&apos;s arguments, a negative number too (twolink solve -- -5 3)</source>
        <translation>die Optionen beenden: Was folgt, ist DATEI oder sind die Argumente des Befehls, auch eine negative Zahl (twolink solve -- -5 3)</translation>
    </message>
    <message>
        <source>Qt&apos;s window options, passed on to it; one dash or two, the value after a blank or &apos;=&apos;:</source>
        <translation>Die Fensteroptionen von Qt, an Qt weitergereicht; mit einem oder zwei Bindestrichen, der Wert nach einem Leerzeichen oder »=«:</translation>
    </message>
    <message>
        <source>Qt&apos;s window options, such as -platform, -style and -display, pass on to Qt; --help-all lists them.</source>
        <translation>Die Fensteroptionen von Qt, etwa -platform, -style und -display, werden an Qt weitergereicht; --help-all zählt sie auf.</translation>
    </message>
    <message>
        <source>Exit status: 0 on success; 1 for an unreachable target, a refused input line, a write error or no display for the window; 2 for a usage error.</source>
        <translation>Rückgabewert: 0 bei Erfolg; 1 bei einem unerreichbaren Ziel, einer abgelehnten Eingabezeile, einem Schreibfehler oder fehlender Anzeige für das Fenster; 2 bei einem Aufruffehler.</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>unbekannte Option »%1«</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; takes no value</source>
        <translation>Option »%1« erwartet keinen Wert</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; needs a value</source>
        <translation>Option »%1« erwartet einen Wert</translation>
    </message>
    <message>
        <source>write error</source>
        <translation>Schreibfehler</translation>
    </message>
    <message>
        <source>usage: %1</source>
        <translation>Aufruf: %1</translation>
    </message>
    <message>
        <source>%1 must be a 32-bit integer, not &apos;%2&apos;</source>
        <translation>%1 muss eine ganze 32-Bit-Zahl sein, nicht »%2«</translation>
    </message>
    <message>
        <source>DIR must be 0 (up) or 1 (down), not &apos;%1&apos;</source>
        <translation>RICHTUNG muss 0 (up) oder 1 (down) sein, nicht »%1«</translation>
    </message>
    <message>
        <source>the arc leaves the 32-bit range: CX-R, CX+R, CY-R and CY+R must be 32-bit integers</source>
        <translation>der Bogen verlässt den 32-Bit-Bereich: CX-R, CX+R, CY-R und CY+R müssen ganze 32-Bit-Zahlen sein</translation>
    </message>
    <message>
        <source>trace needs a shape: line or arc</source>
        <translation>trace erwartet eine Form: line oder arc</translation>
    </message>
    <message>
        <source>unknown shape &apos;%1&apos;: line or arc</source>
        <translation>unbekannte Form »%1«: line oder arc</translation>
    </message>
    <message>
        <source>line %1: not two integers &quot;X Y&quot;</source>
        <translation>Zeile %1: nicht zwei ganze Zahlen »X Y«</translation>
    </message>
    <message>
        <source>line %1: longer than %2 bytes</source>
        <translation>Zeile %1: länger als %2 Bytes</translation>
    </message>
    <message>
        <source>read error</source>
        <translation>Lesefehler</translation>
    </message>
    <message>
        <source>Try &apos;twolink --help&apos; for more information.</source>
        <translation>»twolink --help« liefert weitere Informationen.</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos; (the commands are solve and trace; the window opens one FILE)</source>
        <translation>unbekannter Befehl »%1« (die Befehle sind solve und trace; das Fenster öffnet nur eine DATEI)</translation>
    </message>
    <message>
        <source>reading targets from the terminal, one &quot;X Y&quot; or &quot;X,Y&quot; a line; end with Ctrl+D</source>
        <translation>lese Ziele vom Terminal, je Zeile »X Y« oder »X,Y«; beenden mit Strg+D</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>PATH</source>
        <translation>PFAD</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>DATEI</translation>
    </message>
    <message>
        <source>DISPLAY</source>
        <translation>ANZEIGE</translation>
    </message>
    <message>
        <source>twolink trace arc CX CY R START END DIR</source>
        <translation>twolink trace arc CX CY R ANFANG ENDE RICHTUNG</translation>
    </message>
    <message>
        <source>twolink [options] [FILE]</source>
        <translation>twolink [Optionen] [DATEI]</translation>
    </message>
    <message>
        <source>twolink solve &lt; pairs</source>
        <translation>twolink solve &lt; paare</translation>
    </message>
    <message>
        <source>START</source>
        <translation>ANFANG</translation>
    </message>
    <message>
        <source>END</source>
        <translation>ENDE</translation>
    </message>
    <message>
        <source>A two-link planar arm: the shoulder at (%1,%2), link 1 %3 pixels long, link 2 %4. FILE, a point log of one &quot;x,y&quot; line a pixel, is checked and loaded as Open Point Log (Ctrl+O) does; a file named solve or trace is given as ./solve or ./trace.</source>
        <translation>Ein ebener Arm aus zwei Gliedern: die Schulter bei (%1,%2), Glied 1 ist %3 Pixel lang, Glied 2 ist %4 lang. DATEI, ein Punktprotokoll mit einer Zeile »x,y« je Pixel, wird geprüft und geladen wie mit »Punktprotokoll öffnen« (Strg+O); eine Datei namens solve oder trace geben Sie als ./solve oder ./trace an.</translation>
    </message>
    <message>
        <source>solve prints the three angles the window lists for a target - link 1, link 2 and their difference, in degrees - separated by tabs, with &apos;.&apos; as the decimal separator; a target not strictly between %2 and %3 from the shoulder prints &quot;unreachable&quot;, and for one target exits 1. Reading standard input, each line holds two integers between blanks, or joined by a comma as trace prints them; a line that does not, or that is longer than %1 bytes, is reported on standard error by its number and makes the exit status 1, and the other lines go on.</source>
        <translation>solve gibt die drei Winkel aus, die das Fenster für ein Ziel auflistet – Glied 1, Glied 2 und ihre Differenz, in Grad –, durch Tabulatoren getrennt, mit ».« als Dezimaltrennzeichen; für ein Ziel, das nicht echt zwischen %2 und %3 von der Schulter entfernt liegt, erscheint »unreachable«, und bei einem einzelnen Ziel ist der Rückgabewert dann 1. Von der Standardeingabe wird je Zeile ein Paar ganzer Zahlen gelesen, durch Leerraum oder, wie trace sie ausgibt, durch ein Komma getrennt; eine Zeile, die kein solches Paar enthält oder länger als %1 Bytes ist, wird mit ihrer Nummer auf der Standardfehlerausgabe gemeldet und setzt den Rückgabewert auf 1; die übrigen Zeilen werden weiter bearbeitet.</translation>
    </message>
</context>
<context>
    <name>twolink::TFileActions</name>
    <message>
        <source>Save &amp;Picture…</source>
        <translation>&amp;Bild speichern …</translation>
    </message>
    <message>
        <source>Save Picture</source>
        <translation>Bild speichern</translation>
    </message>
    <message>
        <source>PNG pictures (*.png)</source>
        <translation>PNG-Bilder (*.png)</translation>
    </message>
    <message>
        <source>&amp;Save Point Log…</source>
        <translation>Punktprotokoll &amp;speichern …</translation>
    </message>
    <message>
        <source>Save Point Log</source>
        <translation>Punktprotokoll speichern</translation>
    </message>
    <message>
        <source>Point logs (*.txt *.csv);;All files (*)</source>
        <translation>Punktprotokolle (*.txt *.csv);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>&amp;Open Point Log…</source>
        <translation>Punktprotokoll ö&amp;ffnen …</translation>
    </message>
    <message>
        <source>Open Point Log</source>
        <translation>Punktprotokoll öffnen</translation>
    </message>
    <message>
        <source>&amp;Follow Point Log</source>
        <translation>Punktprotokoll &amp;nachfahren</translation>
    </message>
    <message>
        <source>The picture was not saved. %1</source>
        <translation>Das Bild wurde nicht gespeichert. %1</translation>
    </message>
    <message>
        <source>The point log was not saved. %1</source>
        <translation>Das Punktprotokoll wurde nicht gespeichert. %1</translation>
    </message>
    <message>
        <source>%1 The point log is unchanged.</source>
        <translation>%1 Das Punktprotokoll ist unverändert.</translation>
    </message>
</context>
<context>
    <name>twolink::THelp</name>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About twolink</source>
        <translation>&amp;Über twolink</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>Über &amp;Qt</translation>
    </message>
    <message>
        <source>twolink Help</source>
        <translation>twolink-Hilfe</translation>
    </message>
    <message>
        <source>About twolink</source>
        <translation>Über twolink</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Drawing a path&lt;/h3&gt;&lt;p&gt;Hold Ctrl and drag with the left button: a lime line follows the pointer, and the point log lists its pixels. &lt;b&gt;Button2&lt;/b&gt; traces that line in red and lets the arm follow it, one point every half second. &lt;b&gt;Button3&lt;/b&gt; does the same for a built-in arc, &lt;b&gt;Button4&lt;/b&gt; draws an animated circle, and &lt;b&gt;Clear&lt;/b&gt; wipes the drawing and empties the panels. After a path the title shows how many lines the two link panels and the point log hold.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Einen Pfad zeichnen&lt;/h3&gt;&lt;p&gt;Halten Sie Strg gedrückt und ziehen Sie mit der linken Maustaste: Eine hellgrüne Linie folgt dem Zeiger, und das Punktprotokoll listet ihre Pixel auf. &lt;b&gt;Button2&lt;/b&gt; zeichnet diese Linie rot nach und lässt den Arm ihr folgen, jede halbe Sekunde einen Punkt weiter. &lt;b&gt;Button3&lt;/b&gt; tut dasselbe mit einem eingebauten Bogen, &lt;b&gt;Button4&lt;/b&gt; zeichnet einen animierten Kreis, und &lt;b&gt;Clear&lt;/b&gt; löscht die Zeichnung und leert die Felder. Nach einem Pfad zeigt der Fenstertitel, wie viele Zeilen die beiden Gliederfelder und das Punktprotokoll enthalten.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;How the angles are measured&lt;/h3&gt;&lt;p&gt;In degrees, from 0 up to 360: 0° points to the right, along the dotted horizontal axis, and the angle grows counter-clockwise, so 90° points straight up, 180° to the left and 270° straight down. The elbow is first rounded to the nearest pixel, and both directions are measured on it, so that they match the lines drawn. Degrees are reckoned with 3.14159265 for π, so a link pointing straight up reads 90.0000001028…, not 90.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Wie die Winkel gemessen werden&lt;/h3&gt;&lt;p&gt;In Grad, von 0 bis unter 360: 0° zeigt nach rechts, entlang der gepunkteten waagerechten Achse, und der Winkel wächst gegen den Uhrzeigersinn; 90° zeigt also senkrecht nach oben, 180° nach links und 270° senkrecht nach unten. Der Ellbogen wird zuerst auf das nächste Pixel gerundet, und beide Richtungen werden an ihm gemessen, damit sie zu den gezeichneten Linien passen. Gerechnet wird mit 3,14159265 für π; für ein senkrecht nach oben weisendes Glied steht deshalb 90,0000001028… im Feld, nicht 90.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Which elbow&lt;/h3&gt;&lt;p&gt;Two elbow positions put the tip on the target, mirror images of each other across the line from the shoulder to the target. The arm always takes the one on the counter-clockwise side of that line, seen from the shoulder: above it for a target to the right of the shoulder, below it for one to the left, to the left of the shoulder for a target straight above it and to the right for one straight below. So the arm always bends clockwise at the elbow, and the third panel reads between 0 and 180.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Welcher Ellbogen&lt;/h3&gt;&lt;p&gt;Zwei Stellungen des Ellbogens bringen die Spitze ans Ziel, Spiegelbilder voneinander an der Geraden von der Schulter zum Ziel. Der Arm nimmt immer die Stellung auf der Seite gegen den Uhrzeigersinn, von der Schulter aus gesehen: oberhalb der Geraden für ein Ziel rechts der Schulter, unterhalb für eines links davon, links der Schulter für ein Ziel genau darüber und rechts für eines genau darunter. Daher knickt der Arm am Ellbogen immer im Uhrzeigersinn ab, und das dritte Feld zeigt einen Wert zwischen 0 und 180.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;twolink %1&lt;/h3&gt;&lt;p&gt;A two-link planar robot arm, moved with the mouse.&lt;/p&gt;&lt;p&gt;Copyright © 2026 the twolink developers. twolink is free software under the MIT licence: you may use, copy, change and pass it on, provided the copyright and licence notice go with it. It comes without any warranty.&lt;/p&gt;&lt;p&gt;The window&apos;s font, DejaVu Sans Condensed, is built into the program. Its glyphs are Copyright © 2003 Bitstream, Inc., under the Bitstream Vera licence, which lets the font be passed on with software; the DejaVu changes are in the public domain.&lt;/p&gt;&lt;p&gt;Built with Qt %2, running on Qt %3.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;twolink %1&lt;/h3&gt;&lt;p&gt;Ein ebener Roboterarm aus zwei Gliedern, mit der Maus bewegt.&lt;/p&gt;&lt;p&gt;Copyright © 2026 die Entwickler von twolink. twolink ist freie Software unter der MIT-Lizenz: Sie dürfen das Programm benutzen, kopieren, ändern und weitergeben, sofern der Copyright- und Lizenzhinweis mitgegeben wird. Es wird ohne jede Gewährleistung geliefert.&lt;/p&gt;&lt;p&gt;Die Schrift des Fensters, DejaVu Sans Condensed, ist in das Programm eingebaut. Ihre Glyphen sind Copyright © 2003 Bitstream, Inc., unter der Bitstream-Vera-Lizenz, die erlaubt, die Schrift mit Software weiterzugeben; die Änderungen von DejaVu sind gemeinfrei.&lt;/p&gt;&lt;p&gt;Erstellt mit Qt %2, läuft auf Qt %3.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Keys&lt;/h3&gt;&lt;table cellspacing=&quot;4&quot;&gt;&lt;tr&gt;&lt;td&gt;F1&lt;/td&gt;&lt;td&gt;this help&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+O&lt;/td&gt;&lt;td&gt;open a point log (one &lt;tt&gt;x,y&lt;/tt&gt; pixel a line)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+S&lt;/td&gt;&lt;td&gt;save the point log&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+R&lt;/td&gt;&lt;td&gt;let the arm follow the point log as it stands&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+Shift+S&lt;/td&gt;&lt;td&gt;save the drawing as a PNG picture&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Tab, Shift+Tab&lt;/td&gt;&lt;td&gt;move between the buttons and the panels&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Space, Return&lt;/td&gt;&lt;td&gt;press the focused button&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;p&gt;The panels take the usual editing keys (Ctrl+C, Ctrl+A, Ctrl+Z, …); their context menus hold the editing commands, this help and the About boxes, and the point log&apos;s holds the file commands as well. While the arm follows a path, whatever you press waits until it is done.&lt;/p&gt;&lt;p&gt;Started as &lt;tt&gt;twolink FILE&lt;/tt&gt;, the program opens its window with that point log in the fourth panel, checked as Open Point Log checks it; &lt;tt&gt;twolink --help&lt;/tt&gt; lists the rest of the command line.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Tasten&lt;/h3&gt;&lt;table cellspacing=&quot;4&quot;&gt;&lt;tr&gt;&lt;td&gt;F1&lt;/td&gt;&lt;td&gt;diese Hilfe&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Strg+O&lt;/td&gt;&lt;td&gt;ein Punktprotokoll öffnen (ein Pixel &lt;tt&gt;x,y&lt;/tt&gt; je Zeile)&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Strg+S&lt;/td&gt;&lt;td&gt;das Punktprotokoll speichern&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Strg+R&lt;/td&gt;&lt;td&gt;den Arm dem Punktprotokoll folgen lassen, so wie es gerade ist&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Strg+Umschalt+S&lt;/td&gt;&lt;td&gt;die Zeichnung als PNG-Bild speichern&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Tab, Umschalt+Tab&lt;/td&gt;&lt;td&gt;zwischen den Schaltflächen und den Feldern wechseln&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Leertaste, Eingabe&lt;/td&gt;&lt;td&gt;die Schaltfläche mit dem Fokus auslösen&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;&lt;p&gt;Die Felder kennen die üblichen Bearbeitungstasten (Strg+C, Strg+A, Strg+Z, …); ihre Kontextmenüs enthalten die Bearbeitungsbefehle, diese Hilfe und die Info-Fenster, das des Punktprotokolls außerdem die Dateibefehle. Solange der Arm einem Pfad folgt, wartet jede Eingabe, bis er fertig ist.&lt;/p&gt;&lt;p&gt;Mit &lt;tt&gt;twolink DATEI&lt;/tt&gt; gestartet, öffnet das Programm sein Fenster mit diesem Punktprotokoll im vierten Feld, geprüft wie von »Punktprotokoll öffnen«; &lt;tt&gt;twolink --help&lt;/tt&gt; beschreibt die übrige Befehlszeile.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;The panels, from the left&lt;/h3&gt;&lt;ol&gt;&lt;li&gt;the direction of link 1, from the shoulder to the elbow;&lt;/li&gt;&lt;li&gt;the direction of link 2, from the elbow to the tip;&lt;/li&gt;&lt;li&gt;the bend at the elbow: the first minus the second, brought into 0 to 360;&lt;/li&gt;&lt;li&gt;the point log: the pixels of the last path, &lt;tt&gt;x,y&lt;/tt&gt; with y counted downwards from the drawing area&apos;s top.&lt;/li&gt;&lt;/ol&gt;</source>
        <translation>&lt;h3&gt;Die Felder, von links&lt;/h3&gt;&lt;ol&gt;&lt;li&gt;die Richtung von Glied 1, von der Schulter zum Ellbogen;&lt;/li&gt;&lt;li&gt;die Richtung von Glied 2, vom Ellbogen zur Spitze;&lt;/li&gt;&lt;li&gt;der Knick im Ellbogen: die erste minus die zweite, in den Bereich von 0 bis 360 gebracht;&lt;/li&gt;&lt;li&gt;das Punktprotokoll: die Pixel des letzten Pfads als &lt;tt&gt;x,y&lt;/tt&gt;, y vom oberen Rand der Zeichenfläche nach unten gezählt.&lt;/li&gt;&lt;/ol&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;A press&lt;/h3&gt;&lt;p&gt;Press in the drawing area and the arm reaches for that point: the target ray is drawn dotted green from the shoulder (where the dotted axes cross), link 2 dotted red, link 1 dotted blue, and one line is added to each of the three angle panels. Link 1 is %1 pixels long, link 2 is %2: a point is within reach when it lies more than %3 and less than %4 pixels from the shoulder, between the blue and the green circle. A press anywhere else does nothing. The right button moves the arm too, then opens the drawing&apos;s menu, whose Save Picture keeps the drawing as a PNG file: right-click beyond the green circle to leave the drawing as it is.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Ein Klick&lt;/h3&gt;&lt;p&gt;Klicken Sie in die Zeichenfläche, und der Arm greift nach diesem Punkt: Der Zielstrahl wird grün gepunktet von der Schulter aus gezeichnet (wo sich die gepunkteten Achsen kreuzen), Glied 2 rot gepunktet, Glied 1 blau gepunktet, und jedes der drei Winkelfelder erhält eine Zeile. Glied 1 ist %1 Pixel lang, Glied 2 ist %2 lang: Ein Punkt ist erreichbar, wenn er mehr als %3 und weniger als %4 Pixel von der Schulter entfernt liegt, zwischen dem blauen und dem grünen Kreis. Ein Klick anderswohin bewirkt nichts. Auch die rechte Maustaste bewegt den Arm und öffnet danach das Menü der Zeichnung, dessen »Bild speichern« die Zeichnung als PNG-Datei sichert: Klicken Sie außerhalb des grünen Kreises mit der rechten Maustaste, damit die Zeichnung bleibt, wie sie ist.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;The circles&lt;/h3&gt;&lt;p&gt;All three are centred on the shoulder. The red circle, %1 pixels out, is where the elbow can be: link 1 is that long. The blue one (%2 pixels) and the green one (%3 pixels) are the inner and the outer limit of the tip&apos;s reach: a target must lie strictly between them. &lt;b&gt;Button4&lt;/b&gt;&apos;s animated figure, four short lime arcs 80 pixels out, is a drawing only; it moves nothing.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Die Kreise&lt;/h3&gt;&lt;p&gt;Alle drei haben die Schulter als Mittelpunkt. Auf dem roten Kreis mit %1 Pixeln Radius kann der Ellbogen liegen, denn so lang ist Glied 1. Der blaue (%2 Pixel) und der grüne (%3 Pixel) begrenzen die Reichweite der Spitze nach innen und nach außen: Ein Ziel muss echt zwischen ihnen liegen. Die animierte Figur von &lt;b&gt;Button4&lt;/b&gt;, vier kurze hellgrüne Bögen im Abstand von 80 Pixeln, ist nur eine Zeichnung; sie bewegt nichts.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;The drawing area without a mouse&lt;/h3&gt;&lt;p&gt;F6 takes the keyboard to the drawing area and F6 again back to the control you were in (Shift+F6 the same); Tab does not stop there. A dashed frame and a small cross, the keyboard pointer, show while it is there; neither is part of the drawing or of a saved picture. A screen reader hears where the pointer is, whether that point is within reach and how far it is from the shoulder, and what each press and band move did.&lt;/p&gt;&lt;table cellspacing=&quot;4&quot;&gt;&lt;tr&gt;&lt;td&gt;arrows&lt;/td&gt;&lt;td&gt;move the pointer 1 pixel; with Shift 10&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Home&lt;/td&gt;&lt;td&gt;move the pointer to the shoulder&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Space, Return&lt;/td&gt;&lt;td&gt;press there, as a click would&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Ctrl+Space&lt;/td&gt;&lt;td&gt;start a band there and keep the button down: Ctrl+arrows drag it, letting go of Ctrl or Esc lets go of the button&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;</source>
        <translation>&lt;h3&gt;Die Zeichenfläche ohne Maus&lt;/h3&gt;&lt;p&gt;F6 bringt die Tastatur in die Zeichenfläche und F6 noch einmal zurück zu dem Element, in dem Sie waren (Umschalt+F6 ebenso); Tab hält dort nicht an. Solange sie dort ist, zeigen sich ein gestrichelter Rahmen und ein kleines Kreuz, der Tastaturzeiger; keines von beiden gehört zur Zeichnung oder zu einem gespeicherten Bild. Ein Bildschirmleser hört, wo der Zeiger steht, ob dieser Punkt erreichbar ist und wie weit er von der Schulter entfernt ist, und was jeder Klick und jede Bewegung des Bands bewirkt hat.&lt;/p&gt;&lt;table cellspacing=&quot;4&quot;&gt;&lt;tr&gt;&lt;td&gt;Pfeiltasten&lt;/td&gt;&lt;td&gt;den Zeiger um 1 Pixel bewegen, mit Umschalt um 10&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Pos1&lt;/td&gt;&lt;td&gt;den Zeiger zur Schulter bewegen&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Leertaste, Eingabe&lt;/td&gt;&lt;td&gt;dort klicken, wie mit der Maus&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Strg+Leertaste&lt;/td&gt;&lt;td&gt;dort ein Band beginnen und die Maustaste gedrückt halten: Strg+Pfeiltasten ziehen es, Loslassen von Strg oder Esc lässt die Taste los&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;</translation>
    </message>
</context>
<context>
    <name>twolink::TMemo</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Einf&amp;ügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
</context>
</TS>
