# The installed bash completion of both programs, sourced by
# installed_data_test.sh (check, same, $share, $prefix and $work come from it).
# Each case runs the program's completion function as bash runs it on Tab,
# with the words bash would hand it, in a folder of files of every kind.

folder=$work/completion
mkdir -p "$folder/sub dir" "$folder/scenes"
touch "$folder"/{a.x3d,B.X3DZ,c.x3d.gz,d.X3Dv,e.x3dvz,f.wrl,g.WRZ,"my scene.x3d",-dash.x3d,notes.txt,shot.png,x3d,h.x3d.bak}
completions=$share/bash-completion/completions

# The candidates in byte order, one per line, for the words of a command line whose
# last word is being completed.
candidates() { # PROGRAM WORD...
    (
        cd "$folder" || exit 1
        # shellcheck disable=SC1090
        source "$completions/$1"
        COMP_WORDS=("$@")
        COMP_CWORD=$(($# - 1))
        COMP_LINE="$*"
        COMP_POINT=${#COMP_LINE}
        "_$1"
        printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
    )
}
completes() { # EXPECTED(space-separated, '' for none) PROGRAM WORD...
    local expected=$1
    shift
    check "$* completes to [$expected]" same "$(candidates "$@" | paste -sd ' ')" "$expected"
}

scenes='-dash.x3d B.X3DZ a.x3d c.x3d.gz d.X3Dv e.x3dvz f.wrl g.WRZ my scene.x3d scenes sub dir'
all_files="-dash.x3d B.X3DZ a.x3d c.x3d.gz d.X3Dv e.x3dvz f.wrl g.WRZ h.x3d.bak my scene.x3d notes.txt scenes shot.png sub dir x3d"
completes "-- --antialias --check --compare --fps --frames --geometry --help --info --info=json --screenshot --thumbnail --time --timeout --tolerance --transparent --version --viewpoint" pelorinpr -
completes "" pelorinpr --thumbnail ""
completes "$scenes" pelorinpr --thumbnail 128 ""
completes "shot.png" pelorinpr --thumbnail 128 a.x3d sh
completes "" pelorinpr --thumbnail 128 a.x3d shot.png ""
completes "--screenshot" pelorinpr --sc
completes "$scenes" pelorinpr ""
completes "a.x3d" pelorinpr a
completes "my scene.x3d" pelorinpr --viewpoint Top my
completes "$all_files" pelorinpr --screenshot ""
completes "shot.png" pelorinpr --screenshot = sh
completes "" pelorinpr --timeout ""
completes "shot.png" pelorinpr --screenshot out.png --compare sh
completes "" pelorinpr --antialias ""
completes "" pelorinpr --time ""
completes "" pelorinpr --frames = ""
completes "" pelorinpr --tolerance = ""
completes "" pelorinpr --geometry = ""
completes "$scenes" pelorinpr --geometry 400x300 ""
completes "-dash.x3d" pelorinpr -- -
completes "-dash.x3d B.X3DZ a.x3d c.x3d.gz my scene.x3d scenes sub dir" brasswing ""
completes "--batch --help --version" brasswing -
completes "" brasswing a.x3d -
completes "scenes sub dir" brasswing --batch ""
completes "-- --jobs --recurse" brasswing --batch "sub dir" -
completes "" brasswing --batch "sub dir" ""
completes "" brasswing --batch --jobs ""
completes "scenes sub dir" brasswing --batch --jobs 4 ""
completes "scenes sub dir" brasswing --batch --jobs = 4 --recurse ""
completes "" brasswing --batch -- -

# A login shell's bash-completion finds both where the package puts them,
# when the program is first completed.
for program in pelorinpr brasswing; do
    check "bash -i loads $program's completion on demand" same "$(env -i HOME="$work/home" PATH=/usr/bin:/bin \
        XDG_DATA_DIRS="$share" bash --noprofile --norc -i -c \
        "source /usr/share/bash-completion/bash_completion; __load_completion $program; complete -p $program" 2>/dev/null)" \
        "complete -F _$program $program"
done

# zsh's own completion, driven in a terminal as on Tab, with the functions
# where the package puts them.
zsh_completes() { # EXPECTED(space-separated, '' for none) LINE
    check "zsh: [$2] completes to [$1]" same \
        "$(TMPDIR=$work timeout 60 zsh "$(dirname "$0")/zsh_candidates.zsh" "$share/zsh/vendor-completions" "$folder" "$2" |
            paste -sd ' ')" "$1"
}
zsh_scenes='-dash.x3d B.X3DZ a.x3d c.x3d.gz d.X3Dv e.x3dvz f.wrl g.WRZ my\ scene.x3d scenes sub\ dir'
zsh_completes "--antialias --check --compare --fps --frames --geometry --help --screenshot --thumbnail --time --timeout --tolerance --transparent --version --viewpoint" "pelorinpr -"
zsh_completes "$zsh_scenes" "pelorinpr "
zsh_completes "--screenshot" "pelorinpr --sc"
zsh_completes "shot.png" "pelorinpr --screenshot=sh"
zsh_completes "shot.png" "pelorinpr --screenshot out.png --compare sh"
zsh_completes "" "pelorinpr --time "
zsh_completes "" "pelorinpr --frames="
zsh_completes "$zsh_scenes" "pelorinpr --geometry 400x300 "
zsh_completes "" "pelorinpr --thumbnail "
zsh_completes "$zsh_scenes" "pelorinpr --thumbnail 128 "
zsh_completes "shot.png" "pelorinpr --thumbnail 128 a.x3d sh"
zsh_completes "" "pelorinpr --thumbnail 128 a.x3d shot.png "
zsh_completes "-dash.x3d" "pelorinpr -- -"
zsh_completes "-dash.x3d B.X3DZ a.x3d c.x3d.gz my\ scene.x3d scenes sub\ dir" "brasswing "
zsh_completes "--batch --help --version" "brasswing -"
zsh_completes "" "brasswing a.x3d "
zsh_completes "scenes sub\ dir" "brasswing --batch "
zsh_completes "--jobs --recurse" "brasswing --batch sub\ dir -"
zsh_completes "" "brasswing --batch --jobs "
zsh_completes "scenes sub\ dir" "brasswing --batch --jobs 4 --recurse "
