<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>CliOptions</name>
    <message>
        <source>no command given.</source>
        <translation>aucune commande donnée.</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;.</source>
        <translation>commande inconnue &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>%1 takes no value.</source>
        <translation>%1 ne prend pas de valeur.</translation>
    </message>
    <message>
        <source>%1 is an option of the fix command.</source>
        <translation>%1 est une option de la commande fix.</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;.</source>
        <translation>option inconnue &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>%1 needs a value.</source>
        <translation>%1 demande une valeur.</translation>
    </message>
    <message>
        <source>--tolerance takes a whole number of milliseconds from 1 to %1, not &apos;%2&apos;.</source>
        <translation>--tolerance prend un nombre entier de millisecondes de 1 à %1, pas &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>the temporary folder &apos;%1&apos; does not exist.</source>
        <translation>le dossier temporaire &apos;%1&apos; n&apos;existe pas.</translation>
    </message>
    <message>
        <source>the picture folder &apos;%1&apos; does not exist.</source>
        <translation>le dossier des images &apos;%1&apos; n&apos;existe pas.</translation>
    </message>
    <message>
        <source>the output folder &apos;%1&apos; does not exist.</source>
        <translation>le dossier de sortie &apos;%1&apos; n&apos;existe pas.</translation>
    </message>
    <message>
        <source>no file given.</source>
        <translation>aucun fichier donné.</translation>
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
        <translation>Usage : varnock-cli analyse [--by-cluster] [-t MS] [--temp-folder DOSSIER]
                            [--keep-timestamps] [--picture DOSSIER] [-j] [-q]
                            FICHIER...
        varnock-cli fix [--by-cluster] [-t MS] [--temp-folder DOSSIER]
                        [-o DOSSIER] [--mkvmerge CHEMIN] [--picture DOSSIER]
                        [-j] [-q] FICHIER...
        varnock-cli --help | --version

Trouve les sauts d&apos;horodatage dans les fichiers Matroska (.mkv, .webm, .mka,
.mk3d), trame par trame dans chaque piste : un saut est un intervalle où ne se
trouve aucune trame vidéo ni audio. &apos;analyse&apos; les signale ; &apos;fix&apos; écrit en plus
un nouveau fichier de même extension et de même conteneur dans lequel les sauts
sont refermés, toutes les trames conservées : une copie du fichier dont les temps
suivants sont avancés (par mkvmerge seulement là où cela ne peut pas se faire
sur place). Les fichiers donnés ne sont jamais modifiés. Les résultats vont sur
la sortie standard ; les erreurs et la progression sur la sortie d&apos;erreur.

  --by-cluster            compare plutôt l&apos;horodatage de chaque Cluster avec la
                          fin de la vidéo : cela manque les sauts à l&apos;intérieur
                          d&apos;un Cluster, et fix découpe les trous avec mkvmerge,
                          en perdant les trames qui les entourent
  --precise               la vérification trame par trame (par défaut)
  -t, --tolerance MS      plus petit saut compté comme trou, en ms, 1 ou plus
                          (500 par défaut)
  --temp-folder DOSSIER   où vont et restent les fichiers d&apos;horodatage (un par
                          piste) (par défaut : un dossier propre à l&apos;exécution
                          dans le dossier temporaire du système, supprimé à la
                          fin)
  --keep-timestamps       garde les fichiers d&apos;horodatage dans le dossier
                          temporaire du système
  -o, --output-folder DOSSIER
                          où vont les fichiers réparés (par défaut : à côté de
                          chaque fichier)
  --mkvmerge CHEMIN       le programme mkvmerge à lancer
  --picture DOSSIER       dessine la frise de chaque fichier analysé (ses pistes,
                          trous, sauts et coupures) dans DOSSIER/NOM.svg
  -j, --json              les résultats en un tableau JSON sur la sortie standard
  -q, --quiet             pas de progression : seulement les résultats et les
                          erreurs
  -h, --help              ce texte
  --version               le nom et la version du programme

Code de sortie : analyse donne 0 quand aucun fichier n&apos;a de trou et 1 quand l&apos;un
en a ; fix donne 0 quand chaque fichier ayant un trou a été réparé. Les deux
donnent 2 quand un fichier n&apos;a pas pu être analysé ou réparé, qu&apos;un fichier
réparé a encore un trou, qu&apos;une image n&apos;a pas pu être écrite ou que les arguments
étaient faux. Les sauts comptent comme les trous, ou avec --by-cluster les trous
entre Clusters. Arrêté par un signal (Ctrl+C), le programme se termine par ce
signal une fois ses fichiers inachevés supprimés.
</translation>
    </message>
</context>
<context>
    <name>FailureReasons</name>
    <message>
        <source>The file changed since it was analysed: analyse it again.</source>
        <translation>Le fichier a changé depuis son analyse : analysez-le à nouveau.</translation>
    </message>
    <message>
        <source>No file can be written in the destination folder.</source>
        <translation>Aucun fichier ne peut être écrit dans le dossier de destination.</translation>
    </message>
    <message>
        <source>The repaired file could not be given its name.</source>
        <translation>Le fichier réparé n&apos;a pas pu recevoir son nom.</translation>
    </message>
    <message>
        <source>mkvmerge ended without writing the file.</source>
        <translation>mkvmerge s&apos;est terminé sans écrire le fichier.</translation>
    </message>
    <message>
        <source>What mkvmerge wrote is not a Matroska file.</source>
        <translation>Ce que mkvmerge a écrit n&apos;est pas un fichier Matroska.</translation>
    </message>
    <message>
        <source>Turn the precise mode on in the Settings (F10, Advanced) to analyse sound alone.</source>
        <translation>Activez le mode précis dans les Paramètres (F10, Avancé) pour analyser le son seul.</translation>
    </message>
    <message>
        <source>Choose another folder for the temporary files in the Settings (F10, Advanced).</source>
        <translation>Choisissez un autre dossier pour les fichiers temporaires dans les Paramètres (F10, Avancé).</translation>
    </message>
    <message>
        <source>mkvmerge cannot be run from &apos;%1&apos;.</source>
        <translation>mkvmerge ne peut pas être lancé depuis &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>mkvmerge reported an error or could not run.</source>
        <translation>mkvmerge a signalé une erreur ou n&apos;a pas pu être lancé.</translation>
    </message>
    <message>
        <source>The repaired file %1 still has %2 %3.</source>
        <translation>Le fichier réparé %1 a encore %2 %3.</translation>
    </message>
    <message>
        <source>The check of the repaired file %1 was stopped.</source>
        <translation>La vérification du fichier réparé %1 a été arrêtée.</translation>
    </message>
    <message>
        <source>The repaired file %1 could not be analysed again.</source>
        <translation>Le fichier réparé %1 n&apos;a pas pu être analysé à nouveau.</translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>%1 ne peut pas être ouvert : %2</translation>
    </message>
    <message>
        <source>The analysis of %1 failed: %2</source>
        <translation>L&apos;analyse de %1 a échoué : %2</translation>
    </message>
    <message>
        <source>The analysis of %1 was stopped.</source>
        <translation>L&apos;analyse de %1 a été arrêtée.</translation>
    </message>
    <message>
        <source>The repair of %1 was stopped.</source>
        <translation>La réparation de %1 a été arrêtée.</translation>
    </message>
    <message>
        <source>The repair of %1 failed: %2</source>
        <translation>La réparation de %1 a échoué : %2</translation>
    </message>
    <message>
        <source>gap</source>
        <translation>trou</translation>
    </message>
    <message>
        <source>gaps</source>
        <translation>trous</translation>
    </message>
    <message>
        <source>The frames written do not read back as those of the original, so the repaired file was not kept: the disk or the memory may be failing.</source>
        <translation>Les trames écrites ne se relisent pas comme celles de l&apos;original, le fichier réparé n&apos;a donc pas été gardé : le disque ou la mémoire est peut-être défaillant.</translation>
    </message>
</context>
<context>
    <name>FileReport</name>
    <message>
        <source>The file could not be analysed.</source>
        <translation>Le fichier n&apos;a pas pu être analysé.</translation>
    </message>
    <message>
        <source> Sound alone is analysed with --precise.</source>
        <translation> Le son seul est analysé avec --precise.</translation>
    </message>
    <message>
        <source>mkvmerge was not found: install MKVToolNix, or name it with --mkvmerge.</source>
        <translation>mkvmerge est introuvable : installez MKVToolNix, ou indiquez-le avec --mkvmerge.</translation>
    </message>
    <message>
        <source>mkvmerge cannot be run from &apos;%1&apos;.</source>
        <translation>mkvmerge ne peut pas être lancé depuis &apos;%1&apos;.</translation>
    </message>
    <message>
        <source> No file was written.</source>
        <translation> Aucun fichier n&apos;a été écrit.</translation>
    </message>
    <message>
        <source> Its unfinished output was left at %1.</source>
        <translation> Sa sortie inachevée a été laissée dans %1.</translation>
    </message>
    <message>
        <source> mkvmerge said: %1</source>
        <translation> mkvmerge a dit : %1</translation>
    </message>
    <message>
        <source> It is needed here because the jumps cannot be closed in place: %1.</source>
        <translation> Il est nécessaire ici car les sauts ne peuvent pas être refermés sur place : %1.</translation>
    </message>
    <message>
        <source>The repair was interrupted: mkvmerge was stopped.</source>
        <translation>La réparation a été interrompue : mkvmerge a été arrêté.</translation>
    </message>
    <message>
        <source>mkvmerge ended without writing the repaired file.</source>
        <translation>mkvmerge s&apos;est terminé sans écrire le fichier réparé.</translation>
    </message>
    <message>
        <source>The file changed since it was analysed: analyse it again.</source>
        <translation>Le fichier a changé depuis son analyse : analysez-le à nouveau.</translation>
    </message>
    <message>
        <source>No file can be written in the output folder.</source>
        <translation>Aucun fichier ne peut être écrit dans le dossier de sortie.</translation>
    </message>
    <message>
        <source>The repaired file could not be given its name.</source>
        <translation>Le fichier réparé n&apos;a pas pu recevoir son nom.</translation>
    </message>
    <message>
        <source>mkvmerge ended, but what it wrote is not a Matroska file.</source>
        <translation>mkvmerge s&apos;est terminé, mais ce qu&apos;il a écrit n&apos;est pas un fichier Matroska.</translation>
    </message>
    <message>
        <source>The closed timestamp files could not be written.</source>
        <translation>Les fichiers d&apos;horodatage refermés n&apos;ont pas pu être écrits.</translation>
    </message>
    <message>
        <source>There is nothing to repair.</source>
        <translation>Il n&apos;y a rien à réparer.</translation>
    </message>
    <message>
        <source>The repaired file could not be written (is the disk full?).</source>
        <translation>Le fichier réparé n&apos;a pas pu être écrit (le disque est-il plein ?).</translation>
    </message>
    <message>
        <source>The repaired file does not read back as it was written: the disk may be failing.</source>
        <translation>Le fichier réparé ne se relit pas tel qu&apos;il a été écrit : le disque est peut-être défaillant.</translation>
    </message>
    <message>
        <source>mkvmerge did not finish the repair: it reported an error or could not run.</source>
        <translation>mkvmerge n&apos;a pas terminé la réparation : il a signalé une erreur ou n&apos;a pas pu être lancé.</translation>
    </message>
    <message>
        <source>The repaired file still has no index or no duration.</source>
        <translation>Le fichier réparé n&apos;a toujours pas d&apos;index ou pas de durée.</translation>
    </message>
    <message>
        <source>The repaired file does not hold every frame of the original as it was.</source>
        <translation>Le fichier réparé ne contient pas chaque trame de l&apos;original telle qu&apos;elle était.</translation>
    </message>
    <message>
        <source>The repaired file could not be analysed again: %1</source>
        <translation>Le fichier réparé n&apos;a pas pu être analysé à nouveau : %1</translation>
    </message>
    <message>
        <source>The repaired file still has %1 %2.</source>
        <translation>Le fichier réparé a encore %1 %2.</translation>
    </message>
    <message>
        <source>jump</source>
        <translation>saut</translation>
    </message>
    <message>
        <source>jumps</source>
        <translation>sauts</translation>
    </message>
    <message>
        <source>gap</source>
        <translation>trou</translation>
    </message>
    <message>
        <source>gaps</source>
        <translation>trous</translation>
    </message>
    <message>
        <source>the closing written in place</source>
        <translation>fermeture écrite sur place</translation>
    </message>
    <message>
        <source>written anew with an index and a duration</source>
        <translation>réécrit avec un index et une durée</translation>
    </message>
    <message>
        <source>by mkvmerge</source>
        <translation>par mkvmerge</translation>
    </message>
    <message>
        <source>every frame kept</source>
        <translation>toutes les trames conservées</translation>
    </message>
    <message>
        <source>kept %1 of %2 %3 frames</source>
        <translation>%1 sur %2 trames %3 conservées</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>Not analysed: the program was interrupted.</source>
        <translation>Non analysé : le programme a été interrompu.</translation>
    </message>
    <message>
        <source>The analysis was interrupted.</source>
        <translation>L&apos;analyse a été interrompue.</translation>
    </message>
    <message>
        <source>%1 cluster analysed</source>
        <translation>%1 Cluster analysé</translation>
    </message>
    <message>
        <source>%1 clusters analysed</source>
        <translation>%1 Clusters analysés</translation>
    </message>
    <message>
        <source>this file holds %1 recordings; only the first is analysed</source>
        <translation>ce fichier contient %1 enregistrements ; seul le premier est analysé</translation>
    </message>
    <message>
        <source>no jump</source>
        <translation>aucun saut</translation>
    </message>
    <message>
        <source>no gap</source>
        <translation>aucun trou</translation>
    </message>
    <message>
        <source>(longer than the tolerance)</source>
        <translation>(plus long que la tolérance)</translation>
    </message>
    <message>
        <source>drop-out</source>
        <translation>coupure</translation>
    </message>
    <message>
        <source>drop-outs</source>
        <translation>coupures</translation>
    </message>
    <message>
        <source> (one track pauses, the others go on; not repaired):</source>
        <translation> (une piste s&apos;interrompt, les autres continuent ; non réparé) :</translation>
    </message>
    <message>
        <source>track %1: %2</source>
        <translation>piste %1 : %2</translation>
    </message>
    <message>
        <source>more jump</source>
        <translation>autre saut</translation>
    </message>
    <message>
        <source>more jumps</source>
        <translation>autres sauts</translation>
    </message>
    <message>
        <source> frame by frame, outside the gaps: without --by-cluster they are found and closed</source>
        <translation> trame par trame, hors des trous : sans --by-cluster, ils sont trouvés et refermés</translation>
    </message>
    <message>
        <source>timestamp files:</source>
        <translation>fichiers d&apos;horodatage :</translation>
    </message>
    <message>
        <source>repaired into %1 (%2)</source>
        <translation>réparé dans %1 (%2)</translation>
    </message>
    <message>
        <source>through mkvmerge, as it cannot be written in place: %1</source>
        <translation>par mkvmerge, car il ne peut pas être écrit sur place : %1</translation>
    </message>
    <message>
        <source>verified: no jump left, %1</source>
        <translation>vérifié : plus aucun saut, %1</translation>
    </message>
    <message>
        <source>verified: no gap left, %1</source>
        <translation>vérifié : plus aucun trou, %1</translation>
    </message>
    <message>
        <source>not verified: the repaired file still has %1:</source>
        <translation>non vérifié : le fichier réparé a encore %1 :</translation>
    </message>
    <message>
        <source>%1:</source>
        <extracomment>A count of gaps or jumps, before their list</extracomment>
        <translation>%1 :</translation>
    </message>
    <message>
        <source>The frames written do not read back as those of the original, so the repaired file was not kept: the disk or the memory may be failing.</source>
        <translation>Les trames écrites ne se relisent pas comme celles de l&apos;original, le fichier réparé n&apos;a donc pas été gardé : le disque ou la mémoire est peut-être défaillant.</translation>
    </message>
</context>
<context>
    <name>LanguageTag</name>
    <message>
        <source>En</source>
        <extracomment>The tag of this translation&apos;s language in the window&apos;s title: Fr, De...</extracomment>
        <translation>Fr</translation>
    </message>
</context>
<context>
    <name>Picture</name>
    <message>
        <source>cannot write %1: %2</source>
        <translation>impossible d&apos;écrire %1 : %2</translation>
    </message>
</context>
<context>
    <name>Repair</name>
    <message>
        <source>an element of the file could not be followed to the end</source>
        <translation>un élément du fichier n&apos;a pas pu être suivi jusqu&apos;au bout</translation>
    </message>
    <message>
        <source>closing the jumps would put a time below zero</source>
        <translation>refermer les sauts mettrait un temps en dessous de zéro</translation>
    </message>
    <message>
        <source>a closed time needs more room than the file gives it</source>
        <translation>un temps refermé demande plus de place que le fichier ne lui en donne</translation>
    </message>
    <message>
        <source>a CRC-32 element that is not the first of its parent covers a change</source>
        <translation>un élément CRC-32 qui n&apos;est pas le premier de son parent couvre une modification</translation>
    </message>
</context>
<context>
    <name>ScriptLanguageHelp</name>
    <message>
        <source>The number in decimal.</source>
        <translation>Le nombre en décimal.</translation>
    </message>
    <message>
        <source>The decimal number of the text; a run-time error when it is none.</source>
        <translation>Le nombre décimal du texte ; une erreur d&apos;exécution s&apos;il n&apos;en est pas un.</translation>
    </message>
    <message>
        <source>As StrToInt, for an Int64.</source>
        <translation>Comme StrToInt, pour un Int64.</translation>
    </message>
    <message>
        <source>The decimal number of the text, or Default when it is none.</source>
        <translation>Le nombre décimal du texte, ou Default s&apos;il n&apos;en est pas un.</translation>
    </message>
    <message>
        <source>The number in hexadecimal, at least Digits long.</source>
        <translation>Le nombre en hexadécimal, d&apos;au moins Digits chiffres.</translation>
    </message>
    <message>
        <source>The number with up to 15 digits.</source>
        <translation>Le nombre avec jusqu&apos;à 15 chiffres.</translation>
    </message>
    <message>
        <source>The number of the text; a run-time error when it is none.</source>
        <translation>Le nombre du texte ; une erreur d&apos;exécution s&apos;il n&apos;en est pas un.</translation>
    </message>
    <message>
        <source>The number of the text, or Default when it is none.</source>
        <translation>Le nombre du texte, ou Default s&apos;il n&apos;en est pas un.</translation>
    </message>
    <message>
        <source>The format with each %d, %s, %x, %f... replaced by the next argument.</source>
        <translation>Le format, chaque %d, %s, %x, %f... remplacé par l&apos;argument suivant.</translation>
    </message>
    <message>
        <source>The number of characters; also the number of elements of an array.</source>
        <translation>Le nombre de caractères ; aussi le nombre d&apos;éléments d&apos;un tableau.</translation>
    </message>
    <message>
        <source>Makes the text so many characters long.</source>
        <translation>Donne au texte cette longueur en caractères.</translation>
    </message>
    <message>
        <source>Count characters of the text from the Index-th (from 1).</source>
        <translation>Count caractères du texte à partir du Index-ième (depuis 1).</translation>
    </message>
    <message>
        <source>Where SubStr first stands in S (from 1); 0 when it does not.</source>
        <translation>Où SubStr apparaît d&apos;abord dans S (depuis 1) ; 0 s&apos;il n&apos;y est pas.</translation>
    </message>
    <message>
        <source>Removes Count characters from the Index-th.</source>
        <translation>Retire Count caractères à partir du Index-ième.</translation>
    </message>
    <message>
        <source>Puts Source into S before the Index-th character.</source>
        <translation>Insère Source dans S avant le Index-ième caractère.</translation>
    </message>
    <message>
        <source>The character repeated Count times.</source>
        <translation>Le caractère répété Count fois.</translation>
    </message>
    <message>
        <source>The ASCII letters in capitals.</source>
        <translation>Les lettres ASCII en majuscules.</translation>
    </message>
    <message>
        <source>The ASCII letters in small letters.</source>
        <translation>Les lettres ASCII en minuscules.</translation>
    </message>
    <message>
        <source>Every letter in capitals.</source>
        <translation>Chaque lettre en majuscule.</translation>
    </message>
    <message>
        <source>Every letter in small letters.</source>
        <translation>Chaque lettre en minuscule.</translation>
    </message>
    <message>
        <source>The text without blanks at either end.</source>
        <translation>Le texte sans blancs aux deux bouts.</translation>
    </message>
    <message>
        <source>The text without blanks at its start.</source>
        <translation>Le texte sans blancs au début.</translation>
    </message>
    <message>
        <source>The text without blanks at its end.</source>
        <translation>Le texte sans blancs à la fin.</translation>
    </message>
    <message>
        <source>The text between single quotes, a quote inside doubled.</source>
        <translation>Le texte entre apostrophes, une apostrophe intérieure doublée.</translation>
    </message>
    <message>
        <source>Below 0, 0 or above 0 as S1 sorts before, with or after S2.</source>
        <translation>Sous 0, 0 ou au-dessus de 0 selon que S1 se classe avant, avec ou après S2.</translation>
    </message>
    <message>
        <source>As CompareStr, ignoring the case of ASCII letters.</source>
        <translation>Comme CompareStr, sans tenir compte de la casse des lettres ASCII.</translation>
    </message>
    <message>
        <source>The two texts are equal but for the case of ASCII letters.</source>
        <translation>Les deux textes sont égaux, à la casse des lettres ASCII près.</translation>
    </message>
    <message>
        <source>-1, 0 or 1 as S1 sorts before, with or after S2, ignoring the case of every letter.</source>
        <translation>-1, 0 ou 1 selon que S1 se classe avant, avec ou après S2, sans tenir compte de la casse d&apos;aucune lettre.</translation>
    </message>
    <message>
        <source>The two texts are equal but for the case of any letter.</source>
        <translation>Les deux textes sont égaux, à la casse de toute lettre près.</translation>
    </message>
    <message>
        <source>Adds N (1 when not given) to an ordinal variable.</source>
        <translation>Ajoute N (1 s&apos;il n&apos;est pas donné) à une variable ordinale.</translation>
    </message>
    <message>
        <source>Takes N (1 when not given) from an ordinal variable.</source>
        <translation>Retire N (1 s&apos;il n&apos;est pas donné) d&apos;une variable ordinale.</translation>
    </message>
    <message>
        <source>The number of an ordinal value (a character&apos;s code).</source>
        <translation>Le numéro d&apos;une valeur ordinale (le code d&apos;un caractère).</translation>
    </message>
    <message>
        <source>The character of the code.</source>
        <translation>Le caractère du code.</translation>
    </message>
    <message>
        <source>The next value of an ordinal type.</source>
        <translation>La valeur suivante d&apos;un type ordinal.</translation>
    </message>
    <message>
        <source>The previous value of an ordinal type.</source>
        <translation>La valeur précédente d&apos;un type ordinal.</translation>
    </message>
    <message>
        <source>The highest value of an ordinal type, or the last index of an array.</source>
        <translation>La plus haute valeur d&apos;un type ordinal, ou le dernier indice d&apos;un tableau.</translation>
    </message>
    <message>
        <source>The lowest value of an ordinal type, or the first index of an array.</source>
        <translation>La plus basse valeur d&apos;un type ordinal, ou le premier indice d&apos;un tableau.</translation>
    </message>
    <message>
        <source>The number is odd.</source>
        <translation>Le nombre est impair.</translation>
    </message>
    <message>
        <source>The number without its sign (also of a Double).</source>
        <translation>Le nombre sans son signe (aussi d&apos;un Double).</translation>
    </message>
    <message>
        <source>The number times itself (also of a Double).</source>
        <translation>Le nombre multiplié par lui-même (aussi d&apos;un Double).</translation>
    </message>
    <message>
        <source>The greater of the two (also of Doubles).</source>
        <translation>Le plus grand des deux (aussi de Doubles).</translation>
    </message>
    <message>
        <source>The smaller of the two (also of Doubles).</source>
        <translation>Le plus petit des deux (aussi de Doubles).</translation>
    </message>
    <message>
        <source>The square root.</source>
        <translation>La racine carrée.</translation>
    </message>
    <message>
        <source>The nearest whole number, halves to even.</source>
        <translation>Le nombre entier le plus proche, les moitiés vers le pair.</translation>
    </message>
    <message>
        <source>The whole part, towards zero.</source>
        <translation>La partie entière, vers zéro.</translation>
    </message>
    <message>
        <source>The whole part, as a Double.</source>
        <translation>La partie entière, en Double.</translation>
    </message>
    <message>
        <source>The part after the decimal point.</source>
        <translation>La partie après la virgule.</translation>
    </message>
    <message>
        <source>The sine of an angle in radians.</source>
        <translation>Le sinus d&apos;un angle en radians.</translation>
    </message>
    <message>
        <source>The cosine of an angle in radians.</source>
        <translation>Le cosinus d&apos;un angle en radians.</translation>
    </message>
    <message>
        <source>e to the power X.</source>
        <translation>e à la puissance X.</translation>
    </message>
    <message>
        <source>The natural logarithm.</source>
        <translation>Le logarithme népérien.</translation>
    </message>
    <message>
        <source>Adds the element to a set.</source>
        <translation>Ajoute l&apos;élément à un ensemble.</translation>
    </message>
    <message>
        <source>Takes the element from a set.</source>
        <translation>Retire l&apos;élément d&apos;un ensemble.</translation>
    </message>
    <message>
        <source>The greatest Integer.</source>
        <translation>Le plus grand Integer.</translation>
    </message>
    <message>
        <source>The ratio of a circle to its diameter.</source>
        <translation>Le rapport d&apos;un cercle à son diamètre.</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>track </source>
        <translation>piste </translation>
    </message>
    <message>
        <source> (video)</source>
        <translation> (vidéo)</translation>
    </message>
    <message>
        <source> (audio)</source>
        <translation> (audio)</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;There is a drop-out</source>
        <translation>&lt;br&gt;&lt;br&gt;Il y a une coupure</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;There are </source>
        <translation>&lt;br&gt;&lt;br&gt;Il y a </translation>
    </message>
    <message>
        <source> drop-outs</source>
        <translation> coupures</translation>
    </message>
    <message>
        <source>, where one track pauses while the others go on: </source>
        <translation>, où une piste s&apos;interrompt pendant que les autres continuent : </translation>
    </message>
    <message>
        <source> and </source>
        <translation> et </translation>
    </message>
    <message>
        <source> more</source>
        <translation> autres</translation>
    </message>
    <message>
        <source>. It is kept as it is, since closing it would put that track out of step with the others.</source>
        <translation>. Elle est conservée telle quelle, car la refermer décalerait cette piste par rapport aux autres.</translation>
    </message>
    <message>
        <source>. They are kept as they are, since closing them would put those tracks out of step with the others.</source>
        <translation>. Elles sont conservées telles quelles, car les refermer décalerait ces pistes par rapport aux autres.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;Checked frame by frame, the file also has </source>
        <translation>&lt;br&gt;&lt;br&gt;Vérifié trame par trame, le fichier a aussi </translation>
    </message>
    <message>
        <source>a jump</source>
        <translation>un saut</translation>
    </message>
    <message>
        <source> jumps</source>
        <translation> sauts</translation>
    </message>
    <message>
        <source> that this report does not show. Click on &lt;link precise&gt;Precise&lt;/link&gt; to turn the precise mode on and analyse the file again: it finds and closes such jumps.</source>
        <translation> que ce rapport ne montre pas. Cliquez sur &lt;link precise&gt;Précis&lt;/link&gt; pour activer le mode précis et analyser le fichier à nouveau : il trouve et referme de tels sauts.</translation>
    </message>
    <message>
        <source>Matroska Files (</source>
        <translation>Fichiers Matroska (</translation>
    </message>
    <message>
        <source>Open a .mkv file for analysis</source>
        <translation>Ouvrez un fichier .mkv à analyser</translation>
    </message>
    <message>
        <source>Visit Orvane&apos;s website</source>
        <translation>Visitez le site d&apos;Orvane</translation>
    </message>
    <message>
        <source>Load a MKV file</source>
        <translation>Charger un fichier MKV</translation>
    </message>
    <message>
        <source>all Files (*.*)</source>
        <translation>tous les fichiers (*.*)</translation>
    </message>
    <message>
        <source>Open...</source>
        <translation>Ouvrir...</translation>
    </message>
    <message>
        <source>Open a .mkv file for analysis
and possibly to fix it.</source>
        <translation>Ouvrir un fichier .mkv pour l&apos;analyser
et éventuellement le corriger.</translation>
    </message>
    <message>
        <source>PasteFile</source>
        <translation>Coller le fichier</translation>
    </message>
    <message>
        <source>Paste a .mkv file from the clipboard</source>
        <translation>Coller un fichier .mkv depuis le presse-papiers</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Échap</translation>
    </message>
    <message>
        <source>Abort analysing or fixing.</source>
        <translation>Interrompre l&apos;analyse ou la correction.</translation>
    </message>
    <message>
        <source>OpenParentFolder</source>
        <translation>Ouvrir le dossier parent</translation>
    </message>
    <message>
        <source>Open the parent folder of the .mkv file</source>
        <translation>Ouvrir le dossier parent du fichier .mkv</translation>
    </message>
    <message>
        <source>Fichiermkvmerge</source>
        <translation>Fichier mkvmerge</translation>
    </message>
    <message>
        <source>Gives the full name and path of the mkvmerge file 
used to fix the gaps of .mkv videos. </source>
        <translation>Donne le nom et le chemin complets du fichier mkvmerge 
utilisé pour corriger les trous des vidéos .mkv. </translation>
    </message>
    <message>
        <source>SaveFolder</source>
        <translation>Dossier d&apos;enregistrement</translation>
    </message>
    <message>
        <source>indicate the folder where to save the  _fixed.mkv files, 
at least if it has not been requested that they shall be saved in the same folder as the original file.</source>
        <translation>indique le dossier où enregistrer les fichiers _fixed.mkv, 
du moins s&apos;il n&apos;a pas été demandé de les enregistrer dans le même dossier que le fichier d&apos;origine.</translation>
    </message>
    <message>
        <source>See also SameFolder</source>
        <translation>Voir aussi SameFolder</translation>
    </message>
    <message>
        <source>Same Folder</source>
        <translation>Même dossier</translation>
    </message>
    <message>
        <source>If True, the files created will be saved in the same folder as the original .mkv file</source>
        <translation>Si True, les fichiers créés seront enregistrés dans le même dossier que le fichier .mkv d&apos;origine</translation>
    </message>
    <message>
        <source>Fix</source>
        <translation>Corriger</translation>
    </message>
    <message>
        <source>Fix the .mkv file that has been analyzed, using settings from SaveFolder and SameFolder</source>
        <translation>Corriger le fichier .mkv analysé, selon les réglages SaveFolder et SameFolder</translation>
    </message>
    <message>
        <source>TempFolder</source>
        <translation>Dossier temporaire</translation>
    </message>
    <message>
        <source>Temporary folder where to save the timecode files used by mkvmerge to remain sync. These files will be deleted after proceeding, if no error occured.</source>
        <translation>Dossier temporaire où enregistrer les fichiers d&apos;horodatage utilisés par mkvmerge pour rester synchrone. Ces fichiers seront supprimés après le traitement, si aucune erreur ne s&apos;est produite.</translation>
    </message>
    <message>
        <source>Once the application has been closed, you may delete these files of type *_track?.txt</source>
        <translation>Une fois l&apos;application fermée, vous pouvez supprimer ces fichiers de type *_track?.txt</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>Tolérance</translation>
    </message>
    <message>
        <source>Value of timestamp gaps accepted without fixing</source>
        <translation>Valeur des trous d&apos;horodatage acceptés sans correction</translation>
    </message>
    <message>
        <source>By default it&apos;s 500. Do not set a value less than 100 else a lot of little artifacts will be considered as gaps, inducing too much useless or even harmful corrections.</source>
        <translation>Par défaut, elle vaut 500. Ne mettez pas une valeur inférieure à 100, sinon beaucoup de petits artefacts seront pris pour des trous, entraînant trop de corrections inutiles, voire nuisibles.</translation>
    </message>
    <message>
        <source>If True then fixing the .mkv file starts automatically after analysis without further notice</source>
        <translation>Si True, la correction du fichier .mkv démarre automatiquement après l&apos;analyse, sans autre avis</translation>
    </message>
    <message>
        <source>Precise</source>
        <translation>Précis</translation>
    </message>
    <message>
        <source>If True (the default), gaps are found frame by frame in every track and closed without cutting anything; if False, Clusters are compared and gaps cut out by mkvmerge</source>
        <translation>Si True (par défaut), les trous sont trouvés trame par trame dans chaque piste et refermés sans rien couper ; si False, les Clusters sont comparés et les trous découpés par mkvmerge</translation>
    </message>
    <message>
        <source>It is on by default: comparing Clusters misses every jump inside a Cluster, and the cut loses the frames around each gap. The closing is written by the program itself in a copy of the file; mkvmerge is needed only when Precise is off.</source>
        <translation>Il est actif par défaut : comparer les Clusters manque chaque saut à l&apos;intérieur d&apos;un Cluster, et la découpe perd les trames autour de chaque trou. La fermeture est écrite par le programme lui-même dans une copie du fichier ; mkvmerge n&apos;est nécessaire que lorsque Précis est désactivé.</translation>
    </message>
    <message>
        <source>A drop-out is a stretch where a track has no frames while the others go on (a lost signal); it is reported but kept as it is, since closing it would shift that track against the others.</source>
        <translation>Une coupure est un intervalle où une piste n&apos;a aucune trame pendant que les autres continuent (un signal perdu) ; elle est signalée mais conservée telle quelle, car la refermer décalerait cette piste par rapport aux autres.</translation>
    </message>
    <message>
        <source>Run script</source>
        <translation>Lancer un script</translation>
    </message>
    <message>
        <source>Load a Pascal script, compile it and run it</source>
        <translation>Charger un script Pascal, le compiler et l&apos;exécuter</translation>
    </message>
    <message>
        <source>Display or Hide the script page</source>
        <translation>Afficher ou masquer la page de script</translation>
    </message>
    <message>
        <source>Display or Hide the Help Page</source>
        <translation>Afficher ou masquer la page d&apos;aide</translation>
    </message>
    <message>
        <source>Display or Hide the page &quot;About...&quot; that contains information about this application</source>
        <translation>Afficher ou masquer la page &quot;À propos...&quot; qui contient des informations sur cette application</translation>
    </message>
    <message>
        <source>Display or Hide the page of Settings</source>
        <translation>Afficher ou masquer la page des Paramètres</translation>
    </message>
    <message>
        <source>Quit the application</source>
        <translation>Quitter l&apos;application</translation>
    </message>
    <message>
        <source>Prepare an email to Orvane</source>
        <translation>Préparer un e-mail à Orvane</translation>
    </message>
    <message>
        <source>Display the homepage of this application</source>
        <translation>Afficher la page d&apos;accueil de cette application</translation>
    </message>
    <message>
        <source>Settings may also be called Options or Preferences.</source>
        <translation>Les Paramètres peuvent aussi s&apos;appeler Options ou Préférences.</translation>
    </message>
    <message>
        <source>Web</source>
        <translation>Web</translation>
    </message>
    <message>
        <source>Uses your default web browser.</source>
        <translation>Utilise votre navigateur web par défaut.</translation>
    </message>
    <message>
        <source>Save the Preferences in an ini file when quit</source>
        <translation>Enregistrer les préférences dans un fichier ini en quittant</translation>
    </message>
    <message>
        <source>Makes the application portable</source>
        <translation>Rend l&apos;application portable</translation>
    </message>
    <message>
        <source>Does not save the Preferences when quit</source>
        <translation>N&apos;enregistre pas les préférences en quittant</translation>
    </message>
    <message>
        <source>No confirmation will be requested</source>
        <translation>Aucune confirmation ne sera demandée</translation>
    </message>
    <message>
        <source>Save the Preferences in the user configuration when quit</source>
        <translation>Enregistrer les préférences dans la configuration de l&apos;utilisateur en quittant</translation>
    </message>
    <message>
        <source>It&apos;s the normal mode</source>
        <translation>C&apos;est le mode normal</translation>
    </message>
    <message>
        <source>### No script engine</source>
        <translation>### Aucun moteur de script</translation>
    </message>
    <message>
        <source>### Cannot open file &quot;%1&quot;</source>
        <translation>### Impossible d&apos;ouvrir le fichier &quot;%1&quot;</translation>
    </message>
    <message>
        <source>### A script is already running</source>
        <translation>### Un script est déjà en cours</translation>
    </message>
    <message>
        <source>### The script in the editor was kept: it has changes that are not saved</source>
        <translation>### Le script de l&apos;éditeur a été gardé : il a des modifications non enregistrées</translation>
    </message>
    <message>
        <source>### Executed, but %1 %2 failed</source>
        <translation>### Exécuté, mais échec de %1 %2</translation>
    </message>
    <message>
        <source>command</source>
        <translation>commande</translation>
    </message>
    <message>
        <source>commands</source>
        <translation>commandes</translation>
    </message>
    <message>
        <source>no mkvmerge program is set (/k=PATH names it).</source>
        <translation>aucun programme mkvmerge n&apos;est défini (/k=CHEMIN le désigne).</translation>
    </message>
    <message>
        <source>its command is not available now.</source>
        <translation>sa commande n&apos;est pas disponible pour l&apos;instant.</translation>
    </message>
    <message>
        <source> The switches after it were not carried out.</source>
        <translation> Les options qui le suivent n&apos;ont pas été exécutées.</translation>
    </message>
    <message>
        <source>%1 is not from %2 to %3: the tolerance stays %4.</source>
        <translation>%1 n&apos;est pas entre %2 et %3 : la tolérance reste %4.</translation>
    </message>
    <message>
        <source>&lt;Size 10&gt;Open a &lt;i&gt;.mkv&lt;/i&gt;  file for analysis and possibly fix the timestamp gaps that could hang its playback.&lt;br&gt;&lt;br&gt;You may use the button &lt;link open&gt;Open&lt;/link&gt; to select a file, or drag and drop one from a folder, or else &lt;link paste&gt;paste&lt;/link&gt; it  (with CTRL+V) or lthe Paste Button if the file has been copied to the clipboard.&lt;br&gt;&lt;br&gt;The analysis will start immediately, and may last until a few minutes.</source>
        <translation>&lt;Size 10&gt;Ouvrez un fichier &lt;i&gt;.mkv&lt;/i&gt; pour l&apos;analyser et éventuellement corriger les trous d&apos;horodatage qui pourraient bloquer sa lecture.&lt;br&gt;&lt;br&gt;Vous pouvez utiliser le bouton &lt;link open&gt;Ouvrir&lt;/link&gt; pour choisir un fichier, en glisser-déposer un depuis un dossier, ou encore le &lt;link paste&gt;coller&lt;/link&gt; (avec CTRL+V) ou avec le bouton Coller si le fichier a été copié dans le presse-papiers.&lt;br&gt;&lt;br&gt;L&apos;analyse commencera aussitôt et peut durer jusqu&apos;à quelques minutes.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;Please wait during analysis of the file&lt;br&gt;&lt;b&gt;</source>
        <translation>&lt;br&gt;&lt;br&gt;Veuillez patienter pendant l&apos;analyse du fichier&lt;br&gt;&lt;b&gt;</translation>
    </message>
    <message>
        <source>&lt;/b&gt;&lt;br&gt;&lt;br&gt;&lt;br&gt;&lt;br&gt;You may abort it by typing the key  &lt;link esc&gt;Esc&lt;/link&gt; on the keyboard or by clicking on the button &lt;link esc&gt;Esc&lt;/link&gt; below.</source>
        <translation>&lt;/b&gt;&lt;br&gt;&lt;br&gt;&lt;br&gt;&lt;br&gt;Vous pouvez l&apos;interrompre en tapant la touche &lt;link esc&gt;Échap&lt;/link&gt; du clavier ou en cliquant sur le bouton &lt;link esc&gt;Échap&lt;/link&gt; ci-dessous.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;The file &lt;i&gt;</source>
        <translation>&lt;br&gt;&lt;br&gt;Le fichier &lt;i&gt;</translation>
    </message>
    <message>
        <source>&lt;/i&gt; was not found by &lt;i&gt;Varnock&lt;/i&gt;.&lt;br&gt;It is not possible to launch repair of the video &lt;i&gt;</source>
        <translation>&lt;/i&gt; n&apos;a pas été trouvé par &lt;i&gt;Varnock&lt;/i&gt;.&lt;br&gt;Impossible de lancer la réparation de la vidéo &lt;i&gt;</translation>
    </message>
    <message>
        <source>&lt;/i&gt;.&lt;br&gt;Check if it is présent and indicate its localization in the Settings (F10)</source>
        <translation>&lt;/i&gt;.&lt;br&gt;Vérifiez qu&apos;il est présent et indiquez son emplacement dans les Paramètres (F10)</translation>
    </message>
    <message>
        <source>.&lt;br&gt;It is needed because the jumps of this file cannot be closed in place: </source>
        <translation>.&lt;br&gt;Il est nécessaire car les sauts de ce fichier ne peuvent pas être refermés sur place : </translation>
    </message>
    <message>
        <source> clusters have been analysed.&lt;br&gt;</source>
        <translation> Clusters ont été analysés.&lt;br&gt;</translation>
    </message>
    <message>
        <source>&lt;color Maroon&gt;This file holds %1 recordings; only the first is analysed.&lt;/color&gt;&lt;br&gt;</source>
        <translation>&lt;color Maroon&gt;Ce fichier contient %1 enregistrements ; seul le premier est analysé.&lt;/color&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;color Green&gt;&lt;B&gt;*** There is no gap ***&lt;/B&gt;&lt;/color&gt;.</source>
        <translation>&lt;br&gt;&lt;color Green&gt;&lt;B&gt;*** Il n&apos;y a aucun trou ***&lt;/B&gt;&lt;/color&gt;.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;color red&gt;&lt;B&gt;=&gt; There is a gap&lt;/B&gt;&lt;/color&gt;:</source>
        <translation>&lt;br&gt;&lt;color red&gt;&lt;B&gt;=&gt; Il y a un trou&lt;/B&gt;&lt;/color&gt; :</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;color red&gt;&lt;B&gt;=&gt; There are  </source>
        <translation>&lt;br&gt;&lt;color red&gt;&lt;B&gt;=&gt; Il y a  </translation>
    </message>
    <message>
        <source> gaps ###&lt;/B&gt;&lt;/color&gt;:</source>
        <translation> trous ###&lt;/B&gt;&lt;/color&gt; :</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;Click on &lt;link fix&gt;Fix&lt;/link&gt; to keep every whole frame in a new file.</source>
        <translation>&lt;br&gt;&lt;br&gt;Cliquez sur &lt;link fix&gt;Corriger&lt;/link&gt; pour garder chaque trame entière dans un nouveau fichier.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;Click on &lt;link fix&gt;Fix&lt;/link&gt; to write it anew with an index and a duration.</source>
        <translation>&lt;br&gt;&lt;br&gt;Cliquez sur &lt;link fix&gt;Corriger&lt;/link&gt; pour le réécrire avec un index et une durée.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;Varnock has not found any incorrect timestamp gap to be fixed.</source>
        <translation>&lt;br&gt;&lt;br&gt;Varnock n&apos;a trouvé aucun trou d&apos;horodatage incorrect à corriger.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;Click on &lt;link fix&gt;Fix&lt;/link&gt; to fix it.</source>
        <translation>&lt;br&gt;&lt;br&gt;Cliquez sur &lt;link fix&gt;Corriger&lt;/link&gt; pour le corriger.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;Click on &lt;link fix&gt;Repair&lt;/link&gt; to fix it.</source>
        <translation>&lt;br&gt;&lt;br&gt;Cliquez sur &lt;link fix&gt;Réparer&lt;/link&gt; pour le corriger.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;An &lt;color Maroon&gt;error&lt;/color&gt; occured while analysing the file &lt;b&gt;</source>
        <translation>&lt;br&gt;&lt;br&gt;Une &lt;color Maroon&gt;erreur&lt;/color&gt; s&apos;est produite pendant l&apos;analyse du fichier &lt;b&gt;</translation>
    </message>
    <message>
        <source>&lt;/b&gt;&lt;br&gt;Maybe this file does not comply with the specifications of .mkv videos, or contains errors that Varnock cannot fix.</source>
        <translation>&lt;/b&gt;&lt;br&gt;Peut-être ce fichier ne respecte-t-il pas les spécifications des vidéos .mkv, ou contient-il des erreurs que Varnock ne peut pas corriger.</translation>
    </message>
    <message>
        <source>Analysis has been aborted by the user..</source>
        <translation>L&apos;analyse a été interrompue par l&apos;utilisateur.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;An &lt;color Maroon&gt;error&lt;/color&gt; occured while opening the file &lt;b&gt;</source>
        <translation>&lt;br&gt;&lt;br&gt;Une &lt;color Maroon&gt;erreur&lt;/color&gt; s&apos;est produite à l&apos;ouverture du fichier &lt;b&gt;</translation>
    </message>
    <message>
        <source>&lt;/b&gt;&lt;br&gt;Verify if actually it exits, or if it is not locked by another application </source>
        <translation>&lt;/b&gt;&lt;br&gt;Vérifiez qu&apos;il existe bien, ou qu&apos;il n&apos;est pas verrouillé par une autre application </translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;Please wait during creation of the file&lt;br&gt;&lt;b&gt;</source>
        <translation>&lt;br&gt;&lt;br&gt;Veuillez patienter pendant la création du fichier&lt;br&gt;&lt;b&gt;</translation>
    </message>
    <message>
        <source>&lt;/b&gt;.&lt;br&gt;&lt;br&gt;&lt;br&gt;&lt;br&gt;You may abort it by typing the key &lt;link esc&gt;Esc&lt;/link&gt; on the keyboard or by clicking on the button &lt;link esc&gt;Esc&lt;/link&gt; below.</source>
        <translation>&lt;/b&gt;.&lt;br&gt;&lt;br&gt;&lt;br&gt;&lt;br&gt;Vous pouvez l&apos;interrompre en tapant la touche &lt;link esc&gt;Échap&lt;/link&gt; du clavier ou en cliquant sur le bouton &lt;link esc&gt;Échap&lt;/link&gt; ci-dessous.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;The new file was checked: it has no gap left, an index and a duration.</source>
        <translation>&lt;br&gt;&lt;br&gt;Le nouveau fichier a été vérifié : il n&apos;a plus de trou, et il a un index et une durée.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;The new file was checked: it has no gap left.</source>
        <translation>&lt;br&gt;&lt;br&gt;Le nouveau fichier a été vérifié : il n&apos;a plus de trou.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;&lt;color Maroon&gt;The new file was checked: it still has no index or no duration.&lt;/color&gt;</source>
        <translation>&lt;br&gt;&lt;br&gt;&lt;color Maroon&gt;Le nouveau fichier a été vérifié : il n&apos;a toujours pas d&apos;index ou pas de durée.&lt;/color&gt;</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;&lt;color Maroon&gt;The new file was checked: it still has %1 %2.&lt;/color&gt;</source>
        <translation>&lt;br&gt;&lt;br&gt;&lt;color Maroon&gt;Le nouveau fichier a été vérifié : il a encore %1 %2.&lt;/color&gt;</translation>
    </message>
    <message>
        <source>gap</source>
        <translation>trou</translation>
    </message>
    <message>
        <source>gaps</source>
        <translation>trous</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;The check of the new file was stopped.</source>
        <translation>&lt;br&gt;&lt;br&gt;La vérification du nouveau fichier a été arrêtée.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;&lt;color Maroon&gt;The new file could not be checked: it could not be analysed.&lt;/color&gt;</source>
        <translation>&lt;br&gt;&lt;br&gt;&lt;color Maroon&gt;Le nouveau fichier n&apos;a pas pu être vérifié : il n&apos;a pas pu être analysé.&lt;/color&gt;</translation>
    </message>
    <message>
        <source>&lt;br&gt;Every frame was kept.</source>
        <translation>&lt;br&gt;Toutes les trames ont été conservées.</translation>
    </message>
    <message>
        <source>&lt;br&gt;Every frame was kept: the jumps were closed, nothing was cut.</source>
        <translation>&lt;br&gt;Toutes les trames ont été conservées : les sauts ont été refermés, rien n&apos;a été coupé.</translation>
    </message>
    <message>
        <source>%1 of %2 %3 frames</source>
        <translation>%1 sur %2 trames %3</translation>
    </message>
    <message>
        <source>&lt;br&gt;The cut kept </source>
        <translation>&lt;br&gt;La découpe a conservé </translation>
    </message>
    <message>
        <source>&lt;br&gt;It was written by mkvmerge, as the closing could not be written in place: </source>
        <translation>&lt;br&gt;Il a été écrit par mkvmerge, car la fermeture n&apos;a pas pu être écrite sur place : </translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;The file &lt;link dest&gt;</source>
        <translation>&lt;br&gt;&lt;br&gt;Le fichier &lt;link dest&gt;</translation>
    </message>
    <message>
        <source>&lt;/link&gt; has been created.&lt;br&gt;&lt;br&gt;You may click on the link to reach it.</source>
        <translation>&lt;/link&gt; a été créé.&lt;br&gt;&lt;br&gt;Vous pouvez cliquer sur le lien pour y accéder.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;An unexpected &lt;color Maroon&gt;error&lt;/color&gt; occured while creating the file &lt;b&gt;</source>
        <translation>&lt;br&gt;&lt;br&gt;Une &lt;color Maroon&gt;erreur&lt;/color&gt; inattendue s&apos;est produite pendant la création du fichier &lt;b&gt;</translation>
    </message>
    <message>
        <source>&lt;/b&gt;.&lt;br&gt;&lt;br&gt;Check if you have a correct and recent version of mkvmerge.</source>
        <translation>&lt;/b&gt;.&lt;br&gt;&lt;br&gt;Vérifiez que vous avez une version correcte et récente de mkvmerge.</translation>
    </message>
    <message>
        <source>No file was written.</source>
        <translation>Aucun fichier n&apos;a été écrit.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;The file cannot be fixed: the folder where to save it </source>
        <translation>&lt;br&gt;&lt;br&gt;Le fichier ne peut pas être corrigé : le dossier où l&apos;enregistrer </translation>
    </message>
    <message>
        <source>is not set.</source>
        <translation>n&apos;est pas défini.</translation>
    </message>
    <message>
        <source>&lt;/b&gt; does not exist.</source>
        <translation>&lt;/b&gt; n&apos;existe pas.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;No file was written.</source>
        <translation>&lt;br&gt;&lt;br&gt;Aucun fichier n&apos;a été écrit.</translation>
    </message>
    <message>
        <source>Fixing has been aborted by the user.</source>
        <translation>La correction a été interrompue par l&apos;utilisateur.</translation>
    </message>
    <message>
        <source>The analysis of %1 was stopped.</source>
        <translation>L&apos;analyse de %1 a été arrêtée.</translation>
    </message>
    <message>
        <source>Paste the file  </source>
        <translation>Coller le fichier  </translation>
    </message>
    <message>
        <source> from the clipboard</source>
        <translation> depuis le presse-papiers</translation>
    </message>
    <message>
        <source>There is no .mkv file in the clipboard</source>
        <translation>Il n&apos;y a aucun fichier .mkv dans le presse-papiers</translation>
    </message>
    <message>
        <source>No .mkv file has been opened.</source>
        <translation>Aucun fichier .mkv n&apos;a été ouvert.</translation>
    </message>
    <message>
        <source>You may also click here to open a file</source>
        <translation>Vous pouvez aussi cliquer ici pour ouvrir un fichier</translation>
    </message>
    <message>
        <source>You may also click here to paste a file</source>
        <translation>Vous pouvez aussi cliquer ici pour coller un fichier</translation>
    </message>
    <message>
        <source> from the clipboard.</source>
        <translation> depuis le presse-papiers.</translation>
    </message>
    <message>
        <source>There is no . mkv file in the clipboard</source>
        <translation>Il n&apos;y a aucun fichier .mkv dans le presse-papiers</translation>
    </message>
    <message>
        <source>You may also abort the analysis by clicking here.</source>
        <translation>Vous pouvez aussi interrompre l&apos;analyse en cliquant ici.</translation>
    </message>
    <message>
        <source>You may also launch the repair process by clicking here.</source>
        <translation>Vous pouvez aussi lancer la réparation en cliquant ici.</translation>
    </message>
    <message>
        <source>Click here to open the parent folder of the .mkv file that is going to be created.</source>
        <translation>Cliquez ici pour ouvrir le dossier parent du fichier .mkv qui va être créé.</translation>
    </message>
    <message>
        <source>Turn the precise mode on and analyse the file again.</source>
        <translation>Activez le mode précis et analysez le fichier à nouveau.</translation>
    </message>
    <message>
        <source>main</source>
        <translation>principal</translation>
    </message>
    <message>
        <source>actions</source>
        <translation>actions</translation>
    </message>
    <message>
        <source>language</source>
        <translation>langage</translation>
    </message>
    <message>
        <source>Analyse again</source>
        <translation>Analyser à nouveau</translation>
    </message>
    <message>
        <source>Analyse the file opened last once more</source>
        <translation>Analyser une fois de plus le dernier fichier ouvert</translation>
    </message>
    <message>
        <source>Open another file</source>
        <translation>Ouvrir un autre fichier</translation>
    </message>
    <message>
        <source>Choose another .mkv file for analysis</source>
        <translation>Choisir un autre fichier .mkv à analyser</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <translation>Afficher dans le dossier</translation>
    </message>
    <message>
        <source>Show the file just made in its folder</source>
        <translation>Afficher dans son dossier le fichier qui vient d&apos;être créé</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Open the file just made with the desktop&apos;s player</source>
        <translation>Ouvrir le fichier qui vient d&apos;être créé avec le lecteur du bureau</translation>
    </message>
    <message>
        <source>Analysing frame by frame (precise mode)</source>
        <translation>Analyse trame par trame (mode précis)</translation>
    </message>
    <message>
        <source>Analysed frame by frame (precise mode)</source>
        <translation>Analysé trame par trame (mode précis)</translation>
    </message>
    <message>
        <source>Analysing by Cluster (precise mode off)</source>
        <translation>Analyse par Cluster (mode précis désactivé)</translation>
    </message>
    <message>
        <source>Analysed by Cluster (precise mode off)</source>
        <translation>Analysé par Cluster (mode précis désactivé)</translation>
    </message>
    <message>
        <source>The desktop could not show %1: no file manager or program answered.</source>
        <translation>Le bureau n&apos;a pas pu afficher %1 : aucun gestionnaire de fichiers ni programme n&apos;a répondu.</translation>
    </message>
</context>
<context>
    <name>THelpForm</name>
    <message>
        <source>Help for Shortcuts, Script and Macros</source>
        <translation>Aide des raccourcis, des scripts et des macros</translation>
    </message>
    <message>
        <source>&lt;i&gt;Switch:    &lt;/i&gt;&lt;B&gt;&lt;color Navy&gt;&lt;size 10&gt;</source>
        <translation>&lt;i&gt;Option :    &lt;/i&gt;&lt;B&gt;&lt;color Navy&gt;&lt;size 10&gt;</translation>
    </message>
    <message>
        <source>&lt;i&gt;Switch:    &lt;/i&gt;&lt;B&gt;&lt;color Navy&gt;&lt;size 10&gt; N/A &lt;/size&gt;&lt;/color&gt;&lt;/B&gt;</source>
        <translation>&lt;i&gt;Option :    &lt;/i&gt;&lt;B&gt;&lt;color Navy&gt;&lt;size 10&gt; N/A &lt;/size&gt;&lt;/color&gt;&lt;/B&gt;</translation>
    </message>
    <message>
        <source>For instance:&lt;br&gt;&lt;font Courier New&gt;</source>
        <translation>Par exemple :&lt;br&gt;&lt;font Courier New&gt;</translation>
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
        <translation>Un nombre entier de millisecondes, 1 ou plus ; un texte qui n&apos;est pas un nombre donne 500.</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Save the preferences when quit</source>
        <translation>Enregistrer les préférences en quittant</translation>
    </message>
    <message>
        <source>Indicate where the Preferences will be saved in order to retrieve them at next start.</source>
        <translation>Indiquez où les préférences seront enregistrées pour les retrouver au prochain démarrage.</translation>
    </message>
    <message>
        <source>Normal Mode (user configuration)</source>
        <translation>Mode normal (configuration de l&apos;utilisateur)</translation>
    </message>
    <message>
        <source>Portable Mode ( USB key)</source>
        <translation>Mode portable (clé USB)</translation>
    </message>
    <message>
        <source>Do not save when quit</source>
        <translation>Ne pas enregistrer en quittant</translation>
    </message>
    <message>
        <source>Indicate if your preferences should be saved in the user configuration or into an ini-file (making the application portable) in order to retrieve them at next launch.</source>
        <translation>Indiquez si vos préférences doivent être enregistrées dans la configuration de l&apos;utilisateur ou dans un fichier ini (ce qui rend l&apos;application portable) pour les retrouver au prochain lancement.</translation>
    </message>
    <message>
        <source>MKVmerge</source>
        <translation>MKVmerge</translation>
    </message>
    <message>
        <source>mkvmerge file</source>
        <translation>fichier mkvmerge</translation>
    </message>
    <message>
        <source>|All files|*</source>
        <translation>|Tous les fichiers|*</translation>
    </message>
    <message>
        <source>Browse for the mkvmerge program</source>
        <translation>Chercher le programme mkvmerge</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>introuvable</translation>
    </message>
    <message>
        <source>The file </source>
        <translation>Le fichier </translation>
    </message>
    <message>
        <source> has not been found. Copy it to a folder on your system and indicate here its location.</source>
        <translation> est introuvable. Copiez-le dans un dossier de votre système et indiquez ici son emplacement.</translation>
    </message>
    <message>
        <source>Check the box below if fixing the file should start automatically after analysis. </source>
        <translation>Cochez la case ci-dessous si la correction du fichier doit démarrer automatiquement après l&apos;analyse. </translation>
    </message>
    <message>
        <source>Move on with fixing</source>
        <translation>Enchaîner la correction</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>The fixed file will have the same name as the original file but with extension _fixed.mkv .
The original file will remain unchanged.

Indicate here if the fixed file shall be created in the same folder as the original one, that is the default choice, or else in which folder.</source>
        <translation>Le fichier corrigé aura le même nom que le fichier d&apos;origine, mais avec l&apos;extension _fixed.mkv.
Le fichier d&apos;origine restera inchangé.

Indiquez ici si le fichier corrigé doit être créé dans le même dossier que l&apos;original, ce qui est le choix par défaut, ou sinon dans quel dossier.</translation>
    </message>
    <message>
        <source>Create the fixed  mkv files in the same folder as the original file</source>
        <translation>Créer les fichiers mkv corrigés dans le même dossier que le fichier d&apos;origine</translation>
    </message>
    <message>
        <source>Otherwise indicate in which folder they shall be saved:</source>
        <translation>Sinon, indiquez dans quel dossier les enregistrer :</translation>
    </message>
    <message>
        <source>Folder of the fixed files</source>
        <translation>Dossier des fichiers corrigés</translation>
    </message>
    <message>
        <source>Browse for the folder of the fixed files</source>
        <translation>Chercher le dossier des fichiers corrigés</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avancé</translation>
    </message>
    <message>
        <source>Folder for saving the temporary files</source>
        <translation>Dossier d&apos;enregistrement des fichiers temporaires</translation>
    </message>
    <message>
        <source>Browse for the folder of the temporary files</source>
        <translation>Chercher le dossier des fichiers temporaires</translation>
    </message>
    <message>
        <source>Tolerance in milli sec</source>
        <translation>Tolérance en millisecondes</translation>
    </message>
    <message>
        <source>Precise</source>
        <translation>Précis</translation>
    </message>
    <message>
        <source>On (the default): jumps are found frame by frame and closed in a copy of the file, every frame kept, no mkvmerge needed. Off: Clusters are compared, missing the jumps inside one, and mkvmerge cuts the gaps out with the frames around them.</source>
        <translation>Actif (par défaut) : les sauts sont trouvés trame par trame et refermés dans une copie du fichier, toutes les trames conservées, sans mkvmerge. Inactif : les Clusters sont comparés, ce qui manque les sauts à l&apos;intérieur de l&apos;un d&apos;eux, et mkvmerge découpe les trous avec les trames qui les entourent.</translation>
    </message>
    <message>
        <source>on by default: every frame kept, no mkvmerge needed</source>
        <translation>actif par défaut : toutes les trames conservées, sans mkvmerge</translation>
    </message>
</context>
<context>
    <name>TOrvanePreferences</name>
    <message>
        <source>The preferences file %1 cannot be read or is damaged. %2 starts with its default settings and will not write over that file unless you choose to save the preferences there when you quit.</source>
        <translation>Le fichier de préférences %1 est illisible ou endommagé. %2 démarre avec ses réglages par défaut et n&apos;écrira pas sur ce fichier, à moins que vous ne choisissiez d&apos;y enregistrer les préférences en quittant.</translation>
    </message>
    <message>
        <source>The preferences were not saved: the file %1 could not be read at start, and it is kept as it is.</source>
        <translation>Les préférences n&apos;ont pas été enregistrées : le fichier %1 n&apos;a pas pu être lu au démarrage, et il est gardé tel quel.</translation>
    </message>
    <message>
        <source>The preferences could not be saved: the file %1 cannot be written. Whatever it held before is left as it was.</source>
        <translation>Les préférences n&apos;ont pas pu être enregistrées : le fichier %1 ne peut pas être écrit. Ce qu&apos;il contenait auparavant est laissé tel quel.</translation>
    </message>
    <message>
        <source> Choose where to keep them, or close the question to go back to %1.</source>
        <translation> Choisissez où les garder, ou fermez la question pour revenir à %1.</translation>
    </message>
    <message>
        <source>Saving the preferences of %1</source>
        <translation>Enregistrement des préférences de %1</translation>
    </message>
    <message>
        <source> Portable mode keeps the preferences in an ini file beside the program, so it cannot be used here: the preferences stay where they are.</source>
        <translation> Le mode portable garde les préférences dans un fichier ini à côté du programme ; il ne peut donc pas servir ici : les préférences restent où elles sont.</translation>
    </message>
    <message>
        <source>The program&apos;s folder %1 is a system folder, whose files belong to the installed packages.</source>
        <translation>Le dossier du programme %1 est un dossier du système, dont les fichiers appartiennent aux paquets installés.</translation>
    </message>
    <message>
        <source>The program&apos;s folder %1 cannot be written.</source>
        <translation>Le dossier du programme %1 n&apos;est pas accessible en écriture.</translation>
    </message>
</context>
<context>
    <name>TSavePrefsForm</name>
    <message>
        <source>&lt;br&gt;&lt;size 10&gt;&lt;i&gt;Do you want to save your preferences and find them again on next start?&lt;br&gt;&lt;br&gt;Click on your choice:&lt;/i&gt;&lt;br&gt;&lt;br&gt;* either to save them in the user configuration (normal mode).&lt;br&gt;* either to save them in an ini-file (portable mode).&lt;br&gt;* either not to save them. In the last case, all preferences will be lost, and the default values will be loaded on the next start.&lt;br&gt;&lt;/size&gt;</source>
        <translation>&lt;br&gt;&lt;size 10&gt;&lt;i&gt;Voulez-vous enregistrer vos préférences et les retrouver au prochain démarrage ?&lt;br&gt;&lt;br&gt;Cliquez sur votre choix :&lt;/i&gt;&lt;br&gt;&lt;br&gt;* soit pour les enregistrer dans la configuration de l&apos;utilisateur (mode normal).&lt;br&gt;* soit pour les enregistrer dans un fichier ini (mode portable).&lt;br&gt;* soit pour ne pas les enregistrer. Dans ce dernier cas, toutes les préférences seront perdues, et les valeurs par défaut seront chargées au prochain démarrage.&lt;br&gt;&lt;/size&gt;</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Save the preferences into the user configuration.
If a ini file exists, it will be deleted.</source>
        <translation>Enregistrer les préférences dans la configuration de l&apos;utilisateur.
S&apos;il existe un fichier ini, il sera supprimé.</translation>
    </message>
    <message>
        <source>Portable</source>
        <translation>Portable</translation>
    </message>
    <message>
        <source>Save the preferences in an ini file.
Deletes the preferences from the user configuration.</source>
        <translation>Enregistrer les préférences dans un fichier ini.
Supprime les préférences de la configuration de l&apos;utilisateur.</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>Quit without saving any preferences.
If they exist in an ini file or in the user configuration,
they will be deleted.</source>
        <translation>Quitter sans enregistrer de préférences.
Si elles existent dans un fichier ini ou dans la configuration de l&apos;utilisateur,
elles seront supprimées.</translation>
    </message>
</context>
<context>
    <name>TScriptAction</name>
    <message>
        <source>The action of %1 no longer exists</source>
        <translation>L&apos;action de %1 n&apos;existe plus</translation>
    </message>
    <message>
        <source>a whole number from %1 to %2</source>
        <translation>un nombre entier de %1 à %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a value for %2: it takes %3. %2 stays %4.</source>
        <translation>&quot;%1&quot; n&apos;est pas une valeur valable pour %2, qui prend %3. %2 reste %4.</translation>
    </message>
    <message>
        <source>%1 takes %2, not %3</source>
        <translation>%1 prend %2, pas %3</translation>
    </message>
    <message>
        <source>The %1 kept in the settings, &quot;%2&quot;, is not %3: %4 is used instead.</source>
        <translation>La valeur de %1 gardée dans les réglages, &quot;%2&quot;, n&apos;est pas %3 : %4 est utilisé à la place.</translation>
    </message>
</context>
<context>
    <name>TScriptFrame</name>
    <message>
        <source>Pascal scripts (*.pas)</source>
        <translation>Scripts Pascal (*.pas)</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <translation>Fichiers texte (*.txt)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>//Write a script between begin and end.
//Don&apos;t forget to finish each command by  ;

begin

end.</source>
        <translation>//Écrivez un script entre begin et end.
//N&apos;oubliez pas de terminer chaque commande par  ;

begin

end.</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Charger</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Execute</source>
        <translation>Exécuter</translation>
    </message>
    <message>
        <source>Stop script</source>
        <translation>Arrêter le script</translation>
    </message>
    <message>
        <source>Stop the running script (Esc)</source>
        <translation>Arrêter le script en cours (Échap)</translation>
    </message>
    <message>
        <source>A script is running: Esc or Stop script ends it.</source>
        <translation>Un script est en cours : Échap ou Arrêter le script l&apos;arrête.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Macros</source>
        <translation>Macros</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Compile and run the script (F9)</source>
        <translation>Compiler et exécuter le script (F9)</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Impossible d&apos;ouvrir le fichier &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation>Impossible de créer le fichier &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Open a script</source>
        <translation>Ouvrir un script</translation>
    </message>
    <message>
        <source>Save the script</source>
        <translation>Enregistrer le script</translation>
    </message>
    <message>
        <source>The script has changes that are not saved.</source>
        <translation>Le script a des modifications non enregistrées.</translation>
    </message>
    <message>
        <source>Save them before the script goes?</source>
        <translation>Les enregistrer avant que le script ne parte ?</translation>
    </message>
    <message>
        <source>### A script is already running: wait for its end or abort it</source>
        <translation>### Un script est déjà en cours : attendez sa fin ou interrompez-le</translation>
    </message>
    <message>
        <source>The macro recorder replaces the script in the editor, which has changes that are not saved. Start recording anyway?</source>
        <translation>L&apos;enregistreur de macros remplace le script de l&apos;éditeur, qui a des modifications non enregistrées. Commencer l&apos;enregistrement quand même ?</translation>
    </message>
</context>
<context>
    <name>TTextGauge</name>
    <message>
        <source>Value must be between %1 and %2</source>
        <translation>La valeur doit être comprise entre %1 et %2</translation>
    </message>
</context>
<context>
    <name>TVxAppliMan</name>
    <message>
        <source>About %1</source>
        <translation>À propos de %1</translation>
    </message>
    <message>
        <source>Type %1 to close this page or &lt;link %2&gt;click here&lt;/link&gt;.</source>
        <translation>Tapez %1 pour fermer cette page ou &lt;link %2&gt;cliquez ici&lt;/link&gt;.</translation>
    </message>
    <message>
        <source>Script</source>
        <translation>Script</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>Page d&apos;accueil</translation>
    </message>
    <message>
        <source>It uses </source>
        <translation>Il utilise </translation>
    </message>
    <message>
        <source>%1 has been written by &lt;b&gt;%2&lt;/b&gt; in C++ with the Qt toolkit. %3 Its last update has been made on %4. &lt;br&gt;&lt;br&gt;To check for updates, or get help visit the &lt;url %5&gt;homepage&lt;/url&gt; or read the &lt;url %6&gt;documentation&lt;/url&gt; of %7. To report bugs or make suggestions, contribute to the &lt;url %8&gt;forum &lt;/url&gt;of %9.&lt;/Font&gt;</source>
        <translation>%1 a été écrit par &lt;b&gt;%2&lt;/b&gt; en C++ avec la bibliothèque Qt. %3 Sa dernière mise à jour date du %4. &lt;br&gt;&lt;br&gt;Pour chercher des mises à jour ou obtenir de l&apos;aide, visitez la &lt;url %5&gt;page d&apos;accueil&lt;/url&gt; ou lisez la &lt;url %6&gt;documentation&lt;/url&gt; de %7. Pour signaler des bogues ou faire des suggestions, participez au &lt;url %8&gt;forum &lt;/url&gt;de %9.&lt;/Font&gt;</translation>
    </message>
    <message>
        <source>Manual: &lt;b&gt;man varnock&lt;/b&gt;&lt;br&gt;README and example scripts:&lt;br&gt;&lt;b&gt;</source>
        <translation>Manuel : &lt;b&gt;man varnock&lt;/b&gt;&lt;br&gt;README et exemples de scripts :&lt;br&gt;&lt;b&gt;</translation>
    </message>
    <message>
        <source>Click to close this page<byte value="xd"/>
and return to the application</source>
        <translation>Cliquez pour fermer cette page<byte value="xd"/>
et revenir à l&apos;application</translation>
    </message>
    <message>
        <source>Open the web site </source>
        <translation>Ouvrir le site web </translation>
    </message>
    <message>
        <source>Send an e-mail to  </source>
        <translation>Envoyer un e-mail à  </translation>
    </message>
</context>
<context>
    <name>TVxScript</name>
    <message>
        <source>The first entry of the folder that matches the mask (wildcards * and ?), files and folders, with the folder in front; empty when none matches.</source>
        <translation>La première entrée du dossier qui correspond au masque (jokers * et ?), fichiers et dossiers, précédée du dossier ; vide si aucune ne correspond.</translation>
    </message>
    <message>
        <source>The next entry of the walk that findfirst started; empty after the last.</source>
        <translation>L&apos;entrée suivante du parcours commencé par findfirst ; vide après la dernière.</translation>
    </message>
    <message>
        <source>Ends the walk of findfirst.</source>
        <translation>Termine le parcours de findfirst.</translation>
    </message>
    <message>
        <source>Shows the text in a message box and waits for OK; in a run given /quit, writes it to standard error and goes on.</source>
        <translation>Affiche le texte dans une boîte de message et attend OK ; dans une exécution avec /quit, l&apos;écrit sur la sortie d&apos;erreur et continue.</translation>
    </message>
    <message>
        <source>Waits so many milliseconds.</source>
        <translation>Attend ce nombre de millisecondes.</translation>
    </message>
    <message>
        <source>Creates the folder and every missing folder above it.</source>
        <translation>Crée le dossier et chaque dossier manquant au-dessus.</translation>
    </message>
    <message>
        <source>The file name with its extension replaced (or added when it has none).</source>
        <translation>Le nom de fichier avec son extension remplacée (ou ajoutée s&apos;il n&apos;en a pas).</translation>
    </message>
    <message>
        <source>Moves the file to the trash; False when it cannot go there (it then stays where it is).</source>
        <translation>Met le fichier à la corbeille ; False s&apos;il ne peut pas y aller (il reste alors où il est).</translation>
    </message>
    <message>
        <source>Renames or moves a file to the full name given.</source>
        <translation>Renomme ou déplace un fichier vers le nom complet donné.</translation>
    </message>
    <message>
        <source>The name without its folder.</source>
        <translation>Le nom sans son dossier.</translation>
    </message>
    <message>
        <source>The folder of the name, with its last separator.</source>
        <translation>Le dossier du nom, avec son dernier séparateur.</translation>
    </message>
    <message>
        <source>The extension with its dot; empty when the name has none.</source>
        <translation>L&apos;extension avec son point ; vide si le nom n&apos;en a pas.</translation>
    </message>
    <message>
        <source>### Compilation Failed</source>
        <translation>### Échec de la compilation</translation>
    </message>
    <message>
        <source>*** Compilation succeeded ***</source>
        <translation>*** Compilation réussie ***</translation>
    </message>
    <message>
        <source>### Compilation not Ready</source>
        <translation>### Compilation pas prête</translation>
    </message>
    <message>
        <source>*** Succesfully Executed ***</source>
        <translation>*** Exécuté avec succès ***</translation>
    </message>
    <message>
        <source>### Error while executing: </source>
        <translation>### Erreur pendant l&apos;exécution : </translation>
    </message>
    <message>
        <source>*** Execution Aborted by user ***</source>
        <translation>*** Exécution interrompue par l&apos;utilisateur ***</translation>
    </message>
    <message>
        <source>Unable to create directory</source>
        <translation>Impossible de créer le dossier</translation>
    </message>
    <message>
        <source>A colour of the system&apos;s scheme.</source>
        <translation>Une couleur du thème du système.</translation>
    </message>
    <message>
        <source>A colour: $00BBGGRR, blue in the high byte.</source>
        <translation>Une couleur : $00BBGGRR, le bleu dans l&apos;octet de poids fort.</translation>
    </message>
    <message>
        <source>The seconds in a day.</source>
        <translation>Les secondes d&apos;une journée.</translation>
    </message>
    <message>
        <source>The milliseconds in a day.</source>
        <translation>Les millisecondes d&apos;une journée.</translation>
    </message>
    <message>
        <source>//Macro recorder on </source>
        <translation>//Enregistreur de macros lancé le </translation>
    </message>
</context>
<context>
    <name>TimelinePicture</name>
    <message>
        <source>video </source>
        <translation>vidéo </translation>
    </message>
    <message>
        <source>audio </source>
        <translation>audio </translation>
    </message>
    <message>
        <source>subtitles </source>
        <translation>sous-titres </translation>
    </message>
    <message>
        <source>track </source>
        <translation>piste </translation>
    </message>
    <message>
        <source>video frames</source>
        <translation>trames vidéo</translation>
    </message>
    <message>
        <source>audio frames</source>
        <translation>trames audio</translation>
    </message>
    <message>
        <source>subtitles</source>
        <translation>sous-titres</translation>
    </message>
    <message>
        <source>jump</source>
        <translation>saut</translation>
    </message>
    <message>
        <source>gap</source>
        <translation>trou</translation>
    </message>
    <message>
        <source>jump (precise mode)</source>
        <translation>saut (mode précis)</translation>
    </message>
    <message>
        <source>drop-out</source>
        <translation>coupure</translation>
    </message>
    <message>
        <source> (video)</source>
        <translation> (vidéo)</translation>
    </message>
    <message>
        <source> (audio)</source>
        <translation> (audio)</translation>
    </message>
    <message>
        <source> (subtitles)</source>
        <translation> (sous-titres)</translation>
    </message>
    <message>
        <source>Jump %1: the repair closes it</source>
        <translation>Saut %1 : la réparation le referme</translation>
    </message>
    <message>
        <source>Gap %1: the repair cuts it out</source>
        <translation>Trou %1 : la réparation le découpe</translation>
    </message>
    <message>
        <source>Jump %1, found frame by frame: the precise mode closes it</source>
        <translation>Saut %1, trouvé trame par trame : le mode précis le referme</translation>
    </message>
    <message>
        <source>Drop-out of %1 %2: kept as it is</source>
        <translation>Coupure de %1 %2 : conservée telle quelle</translation>
    </message>
    <message>
        <source>jumps</source>
        <translation>sauts</translation>
    </message>
    <message>
        <source>gaps</source>
        <translation>trous</translation>
    </message>
    <message>
        <source>drop-outs</source>
        <translation>coupures</translation>
    </message>
    <message>
        <source>jumps (precise mode)</source>
        <translation>sauts (mode précis)</translation>
    </message>
    <message>
        <source>%1 closer than a pixel</source>
        <translation>%1 à moins d&apos;un pixel</translation>
    </message>
    <message>
        <source>%1 of %2 from %3 to %4, closer than a pixel here: </source>
        <translation>%1 sur %2 de %3 à %4, à moins d&apos;un pixel ici : </translation>
    </message>
    <message>
        <source>%1 from %2 to %3, closer than a pixel here: </source>
        <translation>%1 de %2 à %3, à moins d&apos;un pixel ici : </translation>
    </message>
    <message>
        <source>the repair closes them</source>
        <translation>la réparation les referme</translation>
    </message>
    <message>
        <source>the repair cuts them out</source>
        <translation>la réparation les découpe</translation>
    </message>
    <message>
        <source>found frame by frame, the precise mode closes them</source>
        <translation>trouvés trame par trame, le mode précis les referme</translation>
    </message>
    <message>
        <source>kept as they are</source>
        <translation>conservées telles quelles</translation>
    </message>
</context>
<context>
    <name>TrackType</name>
    <message>
        <source>video</source>
        <translation>vidéo</translation>
    </message>
    <message>
        <source>audio</source>
        <translation>audio</translation>
    </message>
    <message>
        <source>subtitle</source>
        <translation>sous-titres</translation>
    </message>
    <message>
        <source>other</source>
        <translation>autre</translation>
    </message>
</context>
<context>
    <name>Workflow</name>
    <message>
        <source>The recording stops at %1: the rest of the file was never written.</source>
        <translation>L&apos;enregistrement s&apos;arrête à %1 : le reste du fichier n&apos;a jamais été écrit.</translation>
    </message>
    <message>
        <source>Players cannot seek in this file: it has no index.</source>
        <translation>Les lecteurs ne peuvent pas se déplacer dans ce fichier : il n&apos;a pas d&apos;index.</translation>
    </message>
    <message>
        <source>Players cannot show how long this file is: it has no duration.</source>
        <translation>Les lecteurs ne peuvent pas afficher la durée de ce fichier : il n&apos;a pas de durée.</translation>
    </message>
    <message>
        <source>This is a folder, not a file.</source>
        <translation>C&apos;est un dossier, pas un fichier.</translation>
    </message>
    <message>
        <source>The file&apos;s name is not valid UTF-8 text, so it cannot be opened: rename the file.</source>
        <translation>Le nom du fichier n&apos;est pas un texte UTF-8 valide, il ne peut donc pas être ouvert : renommez le fichier.</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>Le fichier n&apos;existe pas.</translation>
    </message>
    <message>
        <source>This is not a regular file (a pipe, a socket or a device).</source>
        <translation>Ce n&apos;est pas un fichier ordinaire (un tube, une socket ou un périphérique).</translation>
    </message>
    <message>
        <source>The file cannot be read: no permission.</source>
        <translation>Le fichier ne peut pas être lu : permission refusée.</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>Le fichier ne peut pas être lu.</translation>
    </message>
    <message>
        <source>The file cannot be opened: %1.</source>
        <translation>Le fichier ne peut pas être ouvert : %1.</translation>
    </message>
    <message>
        <source>This is not a Matroska file.</source>
        <translation>Ce n&apos;est pas un fichier Matroska.</translation>
    </message>
    <message>
        <source>The file is damaged: it has no Info element, which holds its timing.</source>
        <translation>Le fichier est endommagé : il n&apos;a pas d&apos;élément Info, qui porte sa base de temps.</translation>
    </message>
    <message>
        <source>The file is damaged: it has no Tracks element, the list of its tracks.</source>
        <translation>Le fichier est endommagé : il n&apos;a pas d&apos;élément Tracks, la liste de ses pistes.</translation>
    </message>
    <message>
        <source>The file is damaged: it declares more than %1 tracks (at byte %2).</source>
        <translation>Le fichier est endommagé : il déclare plus de %1 pistes (à l&apos;octet %2).</translation>
    </message>
    <message>
        <source>The file has no video track: gaps are measured on the video.</source>
        <translation>Le fichier n&apos;a pas de piste vidéo : les trous se mesurent sur la vidéo.</translation>
    </message>
    <message>
        <source>The file is cut off at byte %1: a recording that was interrupted, or a copy that did not finish.</source>
        <translation>Le fichier s&apos;arrête net à l&apos;octet %1 : un enregistrement interrompu, ou une copie inachevée.</translation>
    </message>
    <message>
        <source>The file is damaged: the element at byte %1 cannot be read.</source>
        <translation>Le fichier est endommagé : l&apos;élément à l&apos;octet %1 ne peut pas être lu.</translation>
    </message>
    <message>
        <source>The timestamp files could not be written in the folder %1.</source>
        <translation>Les fichiers d&apos;horodatage n&apos;ont pas pu être écrits dans le dossier %1.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>the report could not be written.</source>
        <translation>le rapport n&apos;a pas pu être écrit.</translation>
    </message>
    <message>
        <source> Try &apos;varnock-cli --help&apos;.</source>
        <translation> Essayez &apos;varnock-cli --help&apos;.</translation>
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
        <translation>Usage : varnock [FICHIER] [OPTION...]
        varnock --help | --version

Ouvre la fenêtre, analyse FICHIER (un fichier Matroska : .mkv, .webm, .mka,
.mk3d) et montre ses trous. Chaque option applique une commande ou un réglage
comme le ferait la fenêtre, dans l&apos;ordre : /o=FICHIER ouvre un fichier, /x le
répare, /tol=MS règle la tolérance, /run=SCRIPT lance un script Pascal, /quit
ferme la fenêtre à la fin (code de sortie 0 quand chaque commande a réussi, 1
quand un script a échoué, 2 quand une ouverture, une analyse ou une réparation
a échoué). Un réglage donné sous la forme /nom +nom -nom est activé, désactivé
ou inversé. La fenêtre d&apos;aide (F1) et &apos;man varnock&apos; listent chaque option.

  -h, --help  ce texte (seul argument ; sinon -h masque la fenêtre d&apos;aide)
  --version   le nom et la version du programme
</translation>
    </message>
</context>
</TS>
