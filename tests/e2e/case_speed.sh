# Case: a 100,000-line file opens from the command line, and fast typing at its end loses no key.
e2e_start_session 300

now() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }

# Random Russian words in Windows-1251 (а … я are E0 … FF), lines of 40 to 120 bytes, CR LF
# between lines; the last line gets no break, so Ctrl+PgDn and End reach the end of the text.
big="$E2E_TMP/big.txt"
LC_ALL=C awk 'BEGIN {
    srand(20240);
    for (i = 0; i < 100000; i++) {
        n = 40 + int(rand() * 81); s = "";
        for (j = 0; j < n; j++) s = s ((j > 0 && j < n - 1 && rand() < 0.15) ? " " : sprintf("%c", 224 + int(rand() * 32)));
        printf "%s%s", (i ? "\r\n" : ""), s;
    }
}' >"$big"
last_line=$(tail -n 1 "$big")
e2e_log "file: $(wc -c <"$big") bytes, $(($(wc -l <"$big") + 1)) lines"

t0=$(now)
e2e_start_editor "$big"
check_eq "title of the big file" "big.txt - Vestrum" "$(e2e_wait_title 'big.txt - Vestrum' 30)"
e2e_log "time: start to the window with the big file: $(seconds "$t0" "$(now)") s"

# 200 keys at about 200 a second (--delay 5), far faster than key repeat (25–30 a second).
typed=$(printf 'bystro pechataem %.0s' 1 2 3 4 5 6 7 8 9 10 11 12 | cut -c1-200)
[ ${#typed} -eq 200 ] || e2e_die "the typed text is not 200 characters"
e2e_key ctrl+Next End
t1=$(now)
timeout 60 xdotool type --delay 5 -- "$typed"
t2=$(now)
e2e_key Home shift+End ctrl+Insert
expected="$(printf '%s' "$last_line" | e2e_hex) $(printf '%s' "$typed" | e2e_hex)"
got=""
for ((i = 0; i < 300; i++)); do
    got=$(e2e_clip 'text/plain;charset=windows-1251' | e2e_hex)
    [ "$got" = "$expected" ] && break
    sleep 0.1
done
t3=$(now)
check_eq "every typed key arrived at the end of the last line" "$expected" "$got"
e2e_log "time: xdotool typing 200 keys: $(seconds "$t1" "$t2") s"
e2e_log "time: first key to the clipboard holding all 200 characters: $(seconds "$t1" "$t3") s"
# A loose bound: only a cost per key that grows with the text's size comes near it.
if awk -v a="$t1" -v b="$t3" 'BEGIN { exit !(b - a < 15) }'; then
    e2e_pass "typing at the end of 100,000 lines keeps up (under 15 s)"
else
    e2e_fail "typing at the end of 100,000 lines keeps up (under 15 s)"
fi
