<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Help</name>
    <message>
        <source>Drovan manual</source>
        <translation>Drovan-Handbuch</translation>
    </message>
    <message>
        <source>About Drovan</source>
        <translation>Über Drovan</translation>
    </message>
    <message>
        <source>&lt;p&gt;A plotter of plane curves: graphs, differential equations, level curves and gradient lines, in 80-bit extended precision.&lt;/p&gt;&lt;p&gt;drovan-cli gives the same engine to scripts, without a display.&lt;/p&gt;&lt;p&gt;Drovan is free software under the GNU General Public License, version 3 or later. It comes with no warranty.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Ein Plotter ebener Kurven: Graphen, Differentialgleichungen, Niveaulinien und Gradientenlinien, in erweiterter 80-Bit-Genauigkeit.&lt;/p&gt;&lt;p&gt;drovan-cli bietet Skripten dieselbe Rechenmaschine, ohne Bildschirm.&lt;/p&gt;&lt;p&gt;Drovan ist freie Software unter der GNU General Public License, Version 3 oder später. Es kommt ohne jede Gewährleistung.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>drovan</name>
    <message>
        <source>Crossing</source>
        <translation>Kreuzung</translation>
    </message>
    <message>
        <source>No crossing found around this point</source>
        <translation>Keine Kreuzung in der Nähe dieses Punktes gefunden</translation>
    </message>
    <message>
        <source>; no curve leaves it along a fixed direction</source>
        <translation>; keine Kurve verlässt ihn in einer festen Richtung</translation>
    </message>
    <message>
        <source>Search for a level curve</source>
        <translation>Niveaulinie suchen</translation>
    </message>
    <message>
        <source>Value not found.</source>
        <translation>Wert nicht gefunden.</translation>
    </message>
    <message>
        <source>Points of inflection</source>
        <translation>Wendepunkte</translation>
    </message>
    <message>
        <source>No point of inflection found around this point</source>
        <translation>Kein Wendepunkt in der Nähe dieses Punktes gefunden</translation>
    </message>
    <message>
        <source>Draw nullclines</source>
        <translation>Nullklinen zeichnen</translation>
    </message>
    <message>
        <source>No nullcline found in this view</source>
        <translation>Keine Nullkline in dieser Ansicht gefunden</translation>
    </message>
    <message>
        <source>Draw a family</source>
        <translation>Kurvenschar zeichnen</translation>
    </message>
    <message>
        <source>Spacing (1=screen width) :</source>
        <translation>Abstand (1=Bildschirmbreite) :</translation>
    </message>
    <message>
        <source>Value to search :</source>
        <translation>Gesuchter Wert :</translation>
    </message>
    <message>
        <source>Open and merge</source>
        <translation>Öffnen und zusammenführen</translation>
    </message>
    <message>
        <source>This function has an already used name. New name :</source>
        <translation>Der Name dieser Funktion ist schon vergeben. Neuer Name :</translation>
    </message>
    <message>
        <source>Nothing was saved.</source>
        <translation>Es wurde nichts gespeichert.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save as PNG</source>
        <translation>Als PNG speichern</translation>
    </message>
    <message>
        <source>Export as SVG</source>
        <translation>Als SVG exportieren</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>The file to merge has not the same zoom parameters as the current window. This may lead to an unexpected display.</source>
        <translation>Die zusammenzuführende Datei hat nicht dieselben Zoom-Parameter wie das aktuelle Fenster. Die Anzeige kann daher unerwartet aussehen.</translation>
    </message>
    <message>
        <source>Save as bitmap</source>
        <translation>Als Bitmap speichern</translation>
    </message>
    <message>
        <source>(not available)</source>
        <translation>(nicht verfügbar)</translation>
    </message>
    <message>
        <source>Interval of x</source>
        <translation>Intervall von x</translation>
    </message>
    <message>
        <source>Interval of y</source>
        <translation>Intervall von y</translation>
    </message>
    <message>
        <source>Interval of t</source>
        <translation>Intervall von t</translation>
    </message>
    <message>
        <source>Interval of a</source>
        <translation>Intervall von a</translation>
    </message>
    <message>
        <source>Interval of r</source>
        <translation>Intervall von r</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>Intervall</translation>
    </message>
    <message>
        <source>No memory left</source>
        <translation>Kein Speicher mehr frei</translation>
    </message>
    <message>
        <source>The picture holds as many points as the memory allows, so the drawing was stopped. The points drawn so far are kept; delete curves or choose a larger step to draw more.</source>
        <translation>Das Bild enthält so viele Punkte, wie der Speicher erlaubt; das Zeichnen wurde daher beendet. Die bisher gezeichneten Punkte bleiben erhalten; löschen Sie Kurven oder wählen Sie eine größere Schrittweite, um mehr zu zeichnen.</translation>
    </message>
    <message>
        <source>The picture holds as many points as a function file can keep, so the drawing was stopped. The points drawn so far are kept; delete curves or choose a larger step to draw more.</source>
        <translation>Das Bild enthält so viele Punkte, wie eine Funktionsdatei aufnehmen kann; das Zeichnen wurde daher beendet. Die bisher gezeichneten Punkte bleiben erhalten; löschen Sie Kurven oder wählen Sie eine größere Schrittweite, um mehr zu zeichnen.</translation>
    </message>
</context>
<context>
    <name>drovan::AxesDialogView</name>
    <message>
        <source>Axes parameters</source>
        <translation>Achsenparameter</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Axes centre</source>
        <translation>Achsenmittelpunkt</translation>
    </message>
    <message>
        <source>Abscissa :</source>
        <translation>Abszisse :</translation>
    </message>
    <message>
        <source>Ordinate :</source>
        <translation>Ordinate :</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Skala</translation>
    </message>
    <message>
        <source>Horizontal :</source>
        <translation>Horizontal :</translation>
    </message>
    <message>
        <source>Vertical :</source>
        <translation>Vertikal :</translation>
    </message>
    <message>
        <source>Axes color</source>
        <translation>Achsenfarbe</translation>
    </message>
    <message>
        <source>Pen width :</source>
        <translation>Stiftbreite :</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Hintergrundfarbe</translation>
    </message>
</context>
<context>
    <name>drovan::ColourBars</name>
    <message>
        <source>Amount of red :</source>
        <translation>Rotanteil :</translation>
    </message>
    <message>
        <source>Amount of green :</source>
        <translation>Grünanteil :</translation>
    </message>
    <message>
        <source>Amount of blue :</source>
        <translation>Blauanteil :</translation>
    </message>
</context>
<context>
    <name>drovan::FunctionsDialogView</name>
    <message>
        <source>Functions</source>
        <translation>Funktionen</translation>
    </message>
    <message>
        <source>Nature</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Function</source>
        <translation>Funktion</translation>
    </message>
    <message>
        <source>Level curve</source>
        <translation>Niveaulinie</translation>
    </message>
    <message>
        <source>Gradient of a level curve</source>
        <translation>Gradient einer Niveaulinie</translation>
    </message>
    <message>
        <source>Diff. eq. order 1</source>
        <translation>Diff.-gl. 1. Ordnung</translation>
    </message>
    <message>
        <source>Diff. eq. order 2</source>
        <translation>Diff.-gl. 2. Ordnung</translation>
    </message>
    <message>
        <source>Options...</source>
        <translation>Optionen...</translation>
    </message>
    <message>
        <source>Expression</source>
        <translation>Ausdruck</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Confirm change</source>
        <translation>Änderung bestätigen</translation>
    </message>
    <message>
        <source>Step (computing,</source>
        <translation>Schrittweite (Rechnen,</translation>
    </message>
    <message>
        <source>drawing, accuracy)</source>
        <translation>Zeichnen, Genauigkeit)</translation>
    </message>
    <message>
        <source>(or SCREEN)</source>
        <translation>(oder SCREEN)</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>to</source>
        <translation>bis</translation>
    </message>
    <message>
        <source>&amp;New function</source>
        <translation>&amp;Neue Funktion</translation>
    </message>
    <message>
        <source>&amp;Delete function</source>
        <translation>Funktion &amp;löschen</translation>
    </message>
    <message>
        <source>Rename function</source>
        <translation>Funktion umbenennen</translation>
    </message>
    <message>
        <source>Draw this function</source>
        <translation>Diese Funktion zeichnen</translation>
    </message>
    <message>
        <source>Drawing color...</source>
        <translation>Zeichenfarbe...</translation>
    </message>
    <message>
        <source>Always redraw while changing</source>
        <translation>Beim Ändern immer neu zeichnen</translation>
    </message>
    <message>
        <source>Recompute this function in case of zoom</source>
        <translation>Diese Funktion beim Zoomen neu berechnen</translation>
    </message>
</context>
<context>
    <name>drovan::MainWindow</name>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Öffnen...</translation>
    </message>
    <message>
        <source>&amp;Save as...</source>
        <translation>&amp;Speichern unter...</translation>
    </message>
    <message>
        <source>Open and &amp;merge...</source>
        <translation>Öffnen und &amp;zusammenführen...</translation>
    </message>
    <message>
        <source>Save as &amp;Bitmap...</source>
        <translation>Als &amp;Bitmap speichern...</translation>
    </message>
    <message>
        <source>Save as &amp;PNG...</source>
        <translation>Als &amp;PNG speichern...</translation>
    </message>
    <message>
        <source>Export as S&amp;VG...</source>
        <translation>Als S&amp;VG exportieren...</translation>
    </message>
    <message>
        <source>Export &amp;curve as CSV...</source>
        <translation>&amp;Kurve als CSV exportieren...</translation>
    </message>
    <message>
        <source>&amp;Define...</source>
        <translation>&amp;Definieren...</translation>
    </message>
    <message>
        <source>&amp;Overview...</source>
        <translation>&amp;Übersicht...</translation>
    </message>
    <message>
        <source>Draw &amp;limit curves</source>
        <translation>&amp;Grenzkurven zeichnen</translation>
    </message>
    <message>
        <source>Draw a &amp;family...</source>
        <translation>Kurven&amp;schar zeichnen...</translation>
    </message>
    <message>
        <source>&amp;Search for a level curve...</source>
        <translation>&amp;Niveaulinie suchen...</translation>
    </message>
    <message>
        <source>Search for a crossing</source>
        <translation>Kreuzung suchen</translation>
    </message>
    <message>
        <source>Points of inflection</source>
        <translation>Wendepunkte</translation>
    </message>
    <message>
        <source>Draw nullclines</source>
        <translation>Nullklinen zeichnen</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>&amp;Trace</source>
        <translation>&amp;Verfolgen</translation>
    </message>
    <message>
        <source>&amp;Redraw</source>
        <translation>Neu &amp;zeichnen</translation>
    </message>
    <message>
        <source>&amp;Zoom parameters...</source>
        <translation>Zoo&amp;m-Parameter...</translation>
    </message>
    <message>
        <source>&amp;Axes parameters...</source>
        <translation>&amp;Achsenparameter...</translation>
    </message>
    <message>
        <source>&amp;Delete curve under cursor	Ctrl+Suppr</source>
        <translation>Kurve unter dem Cursor &amp;löschen	Strg+Entf</translation>
    </message>
    <message>
        <source>Delete curves of &amp;selected function</source>
        <translation>Kurven der &amp;gewählten Funktion löschen</translation>
    </message>
    <message>
        <source>Scale labels</source>
        <translation>Achsenbeschriftung</translation>
    </message>
    <message>
        <source>Direction field</source>
        <translation>Richtungsfeld</translation>
    </message>
    <message>
        <source>Time plot</source>
        <translation>Zeitverlauf</translation>
    </message>
    <message>
        <source>Exact pixels</source>
        <translation>Exakte Pixel</translation>
    </message>
    <message>
        <source>Legend</source>
        <translation>Legende</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Recent files</source>
        <translation>Zuletzt geöffnete Dateien</translation>
    </message>
    <message>
        <source>F&amp;unctions</source>
        <translation>F&amp;unktionen</translation>
    </message>
    <message>
        <source>&amp;Graphic</source>
        <translation>&amp;Grafik</translation>
    </message>
    <message>
        <source>Pendulum phase portrait</source>
        <translation>Phasenporträt des Pendels</translation>
    </message>
    <message>
        <source>Level curves of a saddle</source>
        <translation>Niveaulinien eines Sattels</translation>
    </message>
    <message>
        <source>A family of y&apos; = x − y²</source>
        <translation>Eine Kurvenschar von y&apos; = x − y²</translation>
    </message>
    <message>
        <source>Lissajous curve</source>
        <translation>Lissajous-Figur</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Examples</source>
        <translation>Beispiele</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <translation>&amp;Handbuch</translation>
    </message>
    <message>
        <source>&amp;About Drovan</source>
        <translation>&amp;Über Drovan</translation>
    </message>
    <message>
        <source>Function to draw :</source>
        <translation>Zu zeichnende Funktion :</translation>
    </message>
    <message>
        <source>Value :</source>
        <translation>Wert :</translation>
    </message>
    <message>
        <source>Draw from :</source>
        <translation>Zeichnen ab :</translation>
    </message>
    <message>
        <source>x=</source>
        <translation>x=</translation>
    </message>
    <message>
        <source>y=</source>
        <translation>y=</translation>
    </message>
    <message>
        <source>Curv. absc. or time :</source>
        <translation>Bogenlänge oder Zeit :</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>Save changes?</source>
        <translation>Änderungen speichern?</translation>
    </message>
    <message>
        <source>&amp;Undo	Ctrl+Z</source>
        <translation>&amp;Rückgängig	Strg+Z</translation>
    </message>
    <message>
        <source>&amp;Redo	Ctrl+Shift+Z</source>
        <translation>&amp;Wiederholen	Strg+Umschalt+Z</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Classic formula syntax</source>
        <translation>Klassische Formelschreibweise</translation>
    </message>
</context>
<context>
    <name>drovan::OptionsDialogView</name>
    <message>
        <source>Integrator</source>
        <translation>Integrator</translation>
    </message>
    <message>
        <source>Tolerance :</source>
        <translation>Toleranz :</translation>
    </message>
    <message>
        <source>As drawn</source>
        <translation>Wie gezeichnet</translation>
    </message>
    <message>
        <source>Runge–Kutta 4</source>
        <translation>Runge–Kutta 4</translation>
    </message>
    <message>
        <source>Adaptive</source>
        <translation>Adaptiv</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Singularities</source>
        <translation>Singularitäten</translation>
    </message>
    <message>
        <source>Try to go on</source>
        <translation>Weiterzumachen versuchen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Interruption of drawing</source>
        <translation>Abbruch des Zeichnens</translation>
    </message>
    <message>
        <source>Right mouse button</source>
        <translation>Rechte Maustaste</translation>
    </message>
    <message>
        <source>When passing near the initial point</source>
        <translation>Beim Vorbeikommen am Anfangspunkt</translation>
    </message>
    <message>
        <source>When passing near an already drawn point</source>
        <translation>Beim Vorbeikommen an einem schon gezeichneten Punkt</translation>
    </message>
</context>
<context>
    <name>drovan::ParameterDock</name>
    <message>
        <source>Parameters</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Schritt</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Animate</source>
        <translation>Animieren</translation>
    </message>
</context>
<context>
    <name>drovan::PenColourDialogView</name>
    <message>
        <source>Pen color</source>
        <translation>Stiftfarbe</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Pen width :</source>
        <translation>Stiftbreite :</translation>
    </message>
</context>
<context>
    <name>drovan::ZoomDialogView</name>
    <message>
        <source>Zoom parameters</source>
        <translation>Zoom-Parameter</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Adjust to the window</source>
        <translation>An das Fenster anpassen</translation>
    </message>
    <message>
        <source>According to minimal amplitude</source>
        <translation>Nach der kleinsten Amplitude</translation>
    </message>
    <message>
        <source>According to maximal amplitude</source>
        <translation>Nach der größten Amplitude</translation>
    </message>
    <message>
        <source>Non-uniform</source>
        <translation>Ungleichmäßig</translation>
    </message>
    <message>
        <source>Centre abscissa :</source>
        <translation>Mittelpunkt, Abszisse :</translation>
    </message>
    <message>
        <source>Horizontal amplitude :</source>
        <translation>Horizontale Amplitude :</translation>
    </message>
    <message>
        <source>Centre ordinate :</source>
        <translation>Mittelpunkt, Ordinate :</translation>
    </message>
    <message>
        <source>Vertical amplitude :</source>
        <translation>Vertikale Amplitude :</translation>
    </message>
</context>
<context>
    <name>drovan::text</name>
    <message>
        <source>Go to Function Define, New function to define a function to draw</source>
        <translation>Unter Funktionen, Definieren, Neue Funktion eine Funktion zum Zeichnen definieren</translation>
    </message>
    <message>
        <source>Click on screen to draw a curve of the selected function</source>
        <translation>Auf den Bildschirm klicken, um eine Kurve der gewählten Funktion zu zeichnen</translation>
    </message>
    <message>
        <source>Click several times on the right mouse button to stop drawing</source>
        <translation>Mehrmals die rechte Maustaste drücken, um das Zeichnen anzuhalten</translation>
    </message>
    <message>
        <source>Invalid file.</source>
        <translation>Ungültige Datei.</translation>
    </message>
    <message>
        <source>Click on screen to draw the nearest level curve of desired level</source>
        <translation>Auf den Bildschirm klicken, um die nächste Niveaulinie des gewünschten Niveaus zu zeichnen</translation>
    </message>
    <message>
        <source>Click on screen to draw the nearest crossing</source>
        <translation>Auf den Bildschirm klicken, um die nächste Kreuzung zu zeichnen</translation>
    </message>
    <message>
        <source>Click on screen to draw the nearest points of inflection</source>
        <translation>Auf den Bildschirm klicken, um die nächsten Wendepunkte zu zeichnen</translation>
    </message>
    <message>
        <source>Click on screen to draw a family of curves from a point</source>
        <translation>Auf den Bildschirm klicken, um eine Kurvenschar von einem Punkt aus zu zeichnen</translation>
    </message>
    <message>
        <source>Amplitude must be positive</source>
        <translation>Die Amplitude muss positiv sein</translation>
    </message>
    <message>
        <source>Centre must be a number within range</source>
        <translation>Der Mittelpunkt muss eine Zahl im gültigen Bereich sein</translation>
    </message>
    <message>
        <source>Scale must be positive</source>
        <translation>Die Skala muss positiv sein</translation>
    </message>
    <message>
        <source>Axes position must be a number within range</source>
        <translation>Die Achsenlage muss eine Zahl im gültigen Bereich sein</translation>
    </message>
    <message>
        <source>Spacing must be positive</source>
        <translation>Der Abstand muss positiv sein</translation>
    </message>
    <message>
        <source>Image size in pixels (width x height) :</source>
        <translation>Bildgröße in Pixeln (Breite x Höhe) :</translation>
    </message>
    <message>
        <source>Image size must be two whole numbers such as 1600x1200</source>
        <translation>Die Bildgröße muss aus zwei ganzen Zahlen bestehen, etwa 1600x1200</translation>
    </message>
    <message>
        <source>Not a function file</source>
        <translation>Keine Funktionsdatei</translation>
    </message>
    <message>
        <source>Reads as: </source>
        <translation>Gelesen als: </translation>
    </message>
    <message>
        <source>Cannot be read after </source>
        <translation>Nicht lesbar nach </translation>
    </message>
    <message>
        <source>Cannot be read from its start</source>
        <translation>Von Anfang an nicht lesbar</translation>
    </message>
    <message>
        <source> in standard syntax</source>
        <translation> in Standardschreibweise</translation>
    </message>
    <message>
        <source> in classic syntax</source>
        <translation> in klassischer Schreibweise</translation>
    </message>
    <message>
        <source> (standard syntax reads </source>
        <translation> (Standardschreibweise liest </translation>
    </message>
    <message>
        <source> (classic syntax reads </source>
        <translation> (klassische Schreibweise liest </translation>
    </message>
    <message>
        <source> (standard syntax cannot read it)</source>
        <translation> (Standardschreibweise kann sie nicht lesen)</translation>
    </message>
    <message>
        <source> (classic syntax cannot read it)</source>
        <translation> (klassische Schreibweise kann sie nicht lesen)</translation>
    </message>
    <message>
        <source>Amplitude too far from the tick spacing: change the scale first</source>
        <translation>Amplitude zu weit vom Teilstrichabstand entfernt: erst den Maßstab ändern</translation>
    </message>
    <message>
        <source>A parameter needs a name.</source>
        <translation>Ein Parameter braucht einen Namen.</translation>
    </message>
    <message>
        <source>A parameter name has at most %1 letters.</source>
        <translation>Ein Parametername hat höchstens %1 Buchstaben.</translation>
    </message>
    <message>
        <source># is the root operator.</source>
        <translation># ist der Wurzeloperator.</translation>
    </message>
    <message>
        <source>A parameter name is made of letters only.</source>
        <translation>Ein Parametername besteht nur aus Buchstaben.</translation>
    </message>
    <message>
        <source>E is the exponent operator.</source>
        <translation>E ist der Exponentenoperator.</translation>
    </message>
    <message>
        <source>%1 is a function name.</source>
        <translation>%1 ist ein Funktionsname.</translation>
    </message>
    <message>
        <source>The name begins with the function name %1, which is read first.</source>
        <translation>Der Name beginnt mit dem Funktionsnamen %1, der zuerst gelesen wird.</translation>
    </message>
    <message>
        <source>%1 is a variable.</source>
        <translation>%1 ist eine Variable.</translation>
    </message>
    <message>
        <source>The name begins with the variable %1, which is read first.</source>
        <translation>Der Name beginnt mit der Variablen %1, die zuerst gelesen wird.</translation>
    </message>
    <message>
        <source>%1 is the constant pi.</source>
        <translation>%1 ist die Konstante pi.</translation>
    </message>
    <message>
        <source>%1 is the undefined constant.</source>
        <translation>%1 ist die undefinierte Konstante.</translation>
    </message>
    <message>
        <source>The name begins with the constant pi, which is read first.</source>
        <translation>Der Name beginnt mit der Konstanten pi, die zuerst gelesen wird.</translation>
    </message>
    <message>
        <source>The name begins with the undefined constant, which is read first.</source>
        <translation>Der Name beginnt mit der undefinierten Konstanten, die zuerst gelesen wird.</translation>
    </message>
    <message>
        <source>e is Euler&apos;s number.</source>
        <translation>e ist die Eulersche Zahl.</translation>
    </message>
    <message>
        <source>The name begins with e, Euler&apos;s number in the standard reading.</source>
        <translation>Der Name beginnt mit e, in der Standardsyntax die Eulersche Zahl.</translation>
    </message>
    <message>
        <source>The name begins with the parameter %1.</source>
        <translation>Der Name beginnt mit dem Parameter %1.</translation>
    </message>
    <message>
        <source>The parameter %1 begins with that name.</source>
        <translation>Der Parameter %1 beginnt mit diesem Namen.</translation>
    </message>
    <message>
        <source>A parameter&apos;s value is a number.</source>
        <translation>Der Wert eines Parameters ist eine Zahl.</translation>
    </message>
    <message>
        <source>A parameter&apos;s range runs from a number to a larger one.</source>
        <translation>Der Bereich eines Parameters reicht von einer Zahl bis zu einer größeren.</translation>
    </message>
    <message>
        <source>A parameter&apos;s step is above 0 and at most its range.</source>
        <translation>Die Schrittweite eines Parameters ist größer als 0 und höchstens so groß wie sein Bereich.</translation>
    </message>
    <message>
        <source>The parameter %1 of the file: %2</source>
        <translation>Der Parameter %1 der Datei: %2</translation>
    </message>
</context>
<context>
    <name>std</name>
    <message>
        <source>Formula cannot be read: </source>
        <translation>Formel nicht lesbar: </translation>
    </message>
    <message>
        <source>No function is named </source>
        <translation>Keine Funktion heißt </translation>
    </message>
    <message>
        <source>This name is already used.</source>
        <translation>Dieser Name ist schon vergeben.</translation>
    </message>
    <message>
        <source>New function</source>
        <translation>Neue Funktion</translation>
    </message>
    <message>
        <source>Rename a function</source>
        <translation>Eine Funktion umbenennen</translation>
    </message>
    <message>
        <source>Name of the function :</source>
        <translation>Name der Funktion :</translation>
    </message>
    <message>
        <source>New name :</source>
        <translation>Neuer Name :</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Confirm change</source>
        <translation>Änderung bestätigen</translation>
    </message>
    <message>
        <source>The drawing step must be positive.</source>
        <translation>Die Schrittweite muss positiv sein.</translation>
    </message>
    <message>
        <source>A function needs a name</source>
        <translation>Eine Funktion braucht einen Namen</translation>
    </message>
    <message>
        <source>The interval ends are reversed</source>
        <translation>Die Intervallenden sind vertauscht</translation>
    </message>
    <message>
        <source>The interval ends are equal</source>
        <translation>Die Intervallenden sind gleich</translation>
    </message>
</context>
</TS>
