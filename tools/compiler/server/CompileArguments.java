package mxmlcserver;

import java.util.ArrayList;
import java.util.List;
import java.util.regex.Pattern;

/**
 * What a request may ask for: one source file, by absolute path (the server
 * has a working folder of its own), and at most one target player. Any other
 * compiler option, such as where to write or which configuration to load,
 * would let whoever reaches the socket make the compiler read or write
 * elsewhere. The SWF goes beside the source, named after it.
 */
final class CompileArguments {
    private static final Pattern TARGET_PLAYER = Pattern.compile("-target-player=[0-9]{1,4}(\\.[0-9]{1,4}){0,2}");
    /** Long enough to recognise an argument in a message, short enough for one line. */
    private static final int SHOWN_CHARS = 120;

    private CompileArguments() {}

    /** The compiler's command line for the request's arguments. */
    static List<String> compilerCommandLine(List<String> request) throws Frames.BadRequest {
        String player = null;
        String source = null;
        for (String arg : request) {
            if (TARGET_PLAYER.matcher(arg).matches()) {
                if (player != null) throw new Frames.BadRequest("more than one -target-player");
                player = arg;
            } else if (arg.startsWith("-") || arg.startsWith("+")) {
                throw new Frames.BadRequest("the option " + shown(arg)
                        + " is not taken: a request names only the source file and -target-player=VERSION");
            } else if (!arg.startsWith("/")) {
                throw new Frames.BadRequest("the source file must be an absolute path, not " + shown(arg));
            } else {
                if (source != null) throw new Frames.BadRequest("more than one source file");
                source = arg;
            }
        }
        if (source == null) throw new Frames.BadRequest("no source file");
        List<String> command = new ArrayList<>();
        if (player != null) command.add(player);
        // "-output PATH", not "-output=PATH", which the compiler splits at commas.
        command.addAll(List.of("-output", swfBeside(source), "--", source));
        return command;
    }

    /** SOURCE's folder and name, its last extension replaced by ".swf", as the front end names it. */
    private static String swfBeside(String source) {
        int slash = source.lastIndexOf('/');
        String name = source.substring(slash + 1);
        int dot = name.lastIndexOf('.');
        if (dot > 0) name = name.substring(0, dot);
        return source.substring(0, slash + 1) + name + ".swf";
    }

    private static String shown(String arg) {
        String text = arg.length() > SHOWN_CHARS ? arg.substring(0, SHOWN_CHARS) + "..." : arg;
        return "'" + text.replaceAll("\\p{Cntrl}", "?") + "'";
    }
}
