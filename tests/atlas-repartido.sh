#!/usr/bin/env bash
# mundo-atlas run for real across "machines" that are this one: a one-node batch
# scheduler (munged, slurmctld and slurmd, started here without an init system) and an
# sshd reached under two host names for GNU parallel, a third name on a port where
# nothing listens, all of it on 127.0.0.1 on ports of its own, with keys and state made
# for the test in a temporary folder. Each merge must equal, byte for byte, the direct
# survey of the same positions of the cycle (--resumen A B --posiciones). Under the
# scheduler: one command submits a plan larger than the largest array and its merge; the
# merge submitted alone works; a cancelled task leaves a merge job that fails naming it,
# the status names it, and the same command again computes it alone; a command that
# cannot run is refused before a job is submitted. Over ssh: a host down and a shard that
# fails once still give the whole plan; a full local folder makes each copy back a
# counted failure that keeps the host's result, and the merge there says why it fails.
# Every daemon the test started is stopped by its process id, whatever the outcome.
# Exit status 77 (skipped) when not root or without the scheduler, munge, sshd, GNU
# parallel or rsync.
# Usage: atlas-repartido.sh FOLDER_OF_MUNDO_SEMILLA FOLDER_OF_THE_SCRIPTS
set -euo pipefail
export PATH="$PATH:/usr/sbin:/sbin"
semilla=$(cd "$1" && pwd)/mundo-semilla  # the tasks run in another folder
scripts=$(cd "$2" && pwd)

saltar() {
  echo "skipped: $1"
  exit 77
}
[ "$(id -u)" -eq 0 ] || saltar "the daemons are started as root, and this is not root"
faltan=()
for orden in munged slurmctld slurmd sbatch squeue scancel sinfo scontrol sshd ssh ssh-keygen \
  parallel rsync ss mount umount; do
  command -v "$orden" >/dev/null 2>&1 || faltan+=("$orden")
done
[ "${#faltan[@]}" -eq 0 ] || saltar "not installed: ${faltan[*]}"

trabajo=$(mktemp -d)
chmod 711 "$trabajo"  # munged wants every folder above its socket open to all
demonios=()           # process ids of the daemons started, in order
trabajos=()           # the scheduler's job ids
montado=''            # the small file system mounted for a full folder

fallar() {
  echo "FAILED: $*"
  exit 1
}

# Stops what the test started, each by its id: the jobs first, then the daemons in the
# reverse order of their start.
limpiar() {
  local estado=$? pid i
  set +e
  if [ "${#trabajos[@]}" -gt 0 ]; then
    scancel "${trabajos[@]}" 2>/dev/null
    for ((i = 0; i < 100; i++)); do
      [ -z "$(squeue -h -j "$(IFS=,; echo "${trabajos[*]}")" 2>/dev/null)" ] && break
      sleep 0.1
    done
  fi
  for ((i = ${#demonios[@]} - 1; i >= 0; i--)); do
    parar "${demonios[$i]}"
  done
  if [ "$estado" -ne 0 ] && [ "$estado" -ne 77 ]; then
    for registro in "$trabajo"/*.log; do
      [ -f "$registro" ] && { echo "== $registro"; tail -n 20 "$registro"; }
    done
  fi
  [ -z "$montado" ] || umount "$montado"
  rm -rf "$trabajo"
  exit "$estado"
}
trap limpiar EXIT

# Ends process $1: TERM, then KILL if it is still there after five seconds.
parar() {
  local i
  kill -TERM "$1" 2>/dev/null || return 0
  for ((i = 0; i < 50; i++)); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}

# Waits up to $1 seconds for the command that follows to succeed; fails with $2 if not.
esperar() {
  local hasta=$((SECONDS + $1)) motivo=$2
  shift 2
  while [ "$SECONDS" -lt "$hasta" ]; do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fallar "$motivo"
}

# Sets puerto to a TCP port that nothing on this machine listens on, nor one of those
# taken before, below the range the kernel gives to outgoing connections (where a port
# free now may be taken by one before its daemon binds it).
puertos=()
puerto_libre() {
  while :; do
    puerto=$((20000 + RANDOM % 12000))
    [[ " ${puertos[*]} " == *" $puerto "* ]] && continue
    [ -z "$(ss -Hltn "sport = :$puerto")" ] && break
  done
  puertos+=("$puerto")
}

# Says what passed, with the seconds since the test began.
decir() { echo "$1 ($SECONDS s)"; }

iguales() {
  if ! cmp "$1" "$2"; then
    diff "$1" "$2" || true
    fallar "$3"
  fi
}

# --- the daemons --------------------------------------------------------------------

arrancar_munge() {
  mkdir -m 700 "$trabajo/munge"
  mkdir -m 755 "$trabajo/enchufe"
  head -c 1024 /dev/urandom >"$trabajo/munge/munge.key"
  chmod 400 "$trabajo/munge/munge.key"
  munge_socket=$trabajo/enchufe/munge.socket
  munged -F --key-file="$trabajo/munge/munge.key" --socket="$munge_socket" \
    --pid-file="$trabajo/munge/munged.pid" --seed-file="$trabajo/munge/munged.seed" \
    --log-file="$trabajo/munge/munged.log" >"$trabajo/munged.log" 2>&1 &
  demonios+=($!)
  esperar 10 "munged did not start" test -S "$munge_socket"
}

escribir_slurm_conf() {
  puerto_libre
  local puerto_ctld=$puerto
  puerto_libre
  mkdir -m 700 "$trabajo/ctld" "$trabajo/slurmd"
  # Ten cores whatever the machine has (config_overrides lets the node claim them), so
  # that every task of an array runs at once: the test waits on no queue. Arrays of four
  # indices at most (0 to 3), so that a plan of six needs two.
  cat >"$trabajo/slurm.conf" <<EOF
ClusterName=atlas
SlurmctldHost=$(hostname -s)(127.0.0.1)
SlurmctldPort=$puerto_ctld
SlurmdPort=$puerto
CommunicationParameters=NoInAddrAny,NoCtldInAddrAny
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$munge_socket
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$trabajo/ctld
SlurmctldPidFile=$trabajo/ctld/slurmctld.pid
SlurmdSpoolDir=$trabajo/slurmd
SlurmdPidFile=$trabajo/slurmd/slurmd.pid
SlurmdParameters=config_overrides
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MailProg=/bin/true
MpiDefault=none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
MaxArraySize=4
NodeName=atlas1 NodeAddr=127.0.0.1 NodeHostname=$(hostname -s) CPUs=10 State=UNKNOWN
PartitionName=prueba Nodes=atlas1 Default=YES MaxTime=INFINITE State=UP
EOF
  export SLURM_CONF=$trabajo/slurm.conf
}

# The node is idle; a question to the controller that hangs ends.
nodo_libre() { [ "$(timeout 5 sinfo -h -n atlas1 -o %t 2>/dev/null)" = idle ]; }

arrancar_slurm() {
  escribir_slurm_conf
  slurmctld -D -f "$SLURM_CONF" >"$trabajo/slurmctld.log" 2>&1 &
  demonios+=($!)
  slurmd -D -f "$SLURM_CONF" -N atlas1 >"$trabajo/slurmd.log" 2>&1 &
  demonios+=($!)
  # A daemon that could not start ends the wait at once (its log is shown).
  local hasta=$((SECONDS + 30))
  until nodo_libre; do
    kill -0 "${demonios[1]}" 2>/dev/null || fallar "slurmctld ended"
    kill -0 "${demonios[2]}" 2>/dev/null || fallar "slurmd ended"
    [ "$SECONDS" -lt "$hasta" ] || fallar "the scheduler's node did not become idle"
    sleep 0.1
  done
}

# sshd for root with the test's key alone; the client trusts the test's host key alone.
arrancar_sshd() {
  local dir=$trabajo/ssh
  mkdir -m 700 "$dir"
  ssh-keygen -q -t ed25519 -N '' -f "$dir/llave_maquina"
  ssh-keygen -q -t ed25519 -N '' -f "$dir/llave_usuario"
  cp "$dir/llave_usuario.pub" "$dir/autorizadas"
  puerto_libre
  local cerrado=$puerto  # a host that is down
  puerto_libre
  echo "[127.0.0.1]:$puerto $(cat "$dir/llave_maquina.pub")" >"$dir/conocidas"
  # StrictModes would refuse the keys for /tmp above them, open to all (with its sticky
  # bit); the test's own folders are root's alone. parallel opens many sessions at once.
  cat >"$dir/sshd_config" <<EOF
Port $puerto
ListenAddress 127.0.0.1
HostKey $dir/llave_maquina
PidFile $dir/sshd.pid
AuthorizedKeysFile $dir/autorizadas
PermitRootLogin prohibit-password
PubkeyAuthentication yes
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
X11Forwarding no
AllowTcpForwarding no
AllowAgentForwarding no
PermitTunnel no
MaxStartups 100
MaxSessions 100
EOF
  cat >"$dir/config" <<EOF
Host atlas-a atlas-b
  HostName 127.0.0.1
  Port $puerto
  User root
  IdentityFile $dir/llave_usuario
  IdentitiesOnly yes
  UserKnownHostsFile $dir/conocidas
  StrictHostKeyChecking yes
  BatchMode yes
Host atlas-c
  HostName 127.0.0.1
  Port $cerrado
  BatchMode yes
  ConnectTimeout 2
EOF
  # sshd's own folder, fixed when it was built, which an init system makes at boot. It is
  # left in place: another sshd started meanwhile, another run of this test say, needs it.
  [ -d /run/sshd ] || mkdir -m 755 /run/sshd
  "$(command -v sshd)" -D -e -f "$dir/sshd_config" >"$trabajo/sshd.log" 2>&1 &
  demonios+=($!)
  esperar 10 "sshd did not answer" ssh -F "$dir/config" atlas-a true
}

# Whether process $1 is one of the test's daemons or runs under one.
de_la_prueba() {
  local pid=$1 padre
  while [ "$pid" -gt 1 ]; do
    [[ " ${demonios[*]} " == *" $pid "* ]] && return 0
    padre=$(awk '/^PPid:/ { print $2 }' "/proc/$pid/status" 2>/dev/null) || return 1
    pid=${padre:-0}
  done
  return 1
}

# Every socket that the daemons, or what they started, listen on is on 127.0.0.1. The
# scheduler's step daemons leave their parent, so they are known by name.
solo_local() {
  local linea pid
  while read -r linea; do
    for pid in $(grep -o 'pid=[0-9]*' <<<"$linea" | cut -d= -f2); do
      de_la_prueba "$pid" || [[ $linea == *'(("slurmstepd"'* ]] || continue
      [[ $(awk '{ print $5 }' <<<"$linea") == 127.0.0.1:* ]] ||
        fallar "a daemon of the test listens beyond 127.0.0.1: $linea"
    done
  done < <(ss -Hltunp)
}

# --- the batch scheduler ------------------------------------------------------------

atlas() { "$scripts/mundo-atlas" "$@"; }

terminado() {
  local cola
  cola=$(squeue -h -j "$1") && [ -z "$cola" ]
}

# The state and exit code of job $1 as the scheduler keeps them after it ends.
estado_de() { scontrol show job "$1" | grep -o 'JobState=[A-Z]* .*\|ExitCode=[0-9:]*' | tr '\n' ' '; }

# mundo-atlas enviar with the arguments given; sets ids to the jobs it submitted (the
# merge last) from its registro/envios.txt, and trabajo_id to the merge's.
enviar() {
  local salida=${!#} antes=0
  [ ! -f "${salida%% *}/registro/envios.txt" ] || antes=$(wc -l <"${salida%% *}/registro/envios.txt")
  atlas enviar "$@" >"$trabajo/enviar.out" 2>"$trabajo/enviar.err" ||
    { cat "$trabajo/enviar.out" "$trabajo/enviar.err"; fallar "mundo-atlas enviar $* failed"; }
}

# The jobs that the last submission into folder $1 made: sets ids, and trabajo_id to the
# merge's (the last one).
ultimos_envios() {
  mapfile -t ids < <(tail -n "$2" "$1/registro/envios.txt")
  trabajos+=("${ids[@]}")
  trabajo_id=${ids[-1]}
}

# The merge of folder $1 must be whole and equal the direct survey of positions $2 to $3.
comprobar_entero() {
  "$semilla" --resumen "$2" "$3" --posiciones >"$trabajo/directo.tsv"
  iguales "$1/atlas.tsv" "$trabajo/directo.tsv" "the merge of $1 differs from the direct survey"
  [ ! -e "$1/atlas-parcial.tsv" ] || fallar "a part is left beside the whole in $1"
  [ -z "$(find "$1" -name '.*' -type f)" ] || fallar "temporary files are left in $1"
}

# One command over a plan of six shards, where the scheduler takes arrays of four
# indices at most: two arrays and the merge, which runs when they end.
slurm_entero() {
  local salida=$trabajo/slurm
  enviar --trozos 6 --desde 1000 --hasta 5002 --programa "$semilla" "$salida" -- --cpus-per-task=2
  grep -q -F "6 of 6 shards submitted (0-5) as array jobs" "$trabajo/enviar.out" ||
    { cat "$trabajo/enviar.out"; fallar "the plan did not go as two arrays"; }
  ultimos_envios "$salida" 3
  esperar 60 "the merge job did not end" terminado "$trabajo_id"
  [[ $(estado_de "$trabajo_id") == *"JobState=COMPLETED"*"ExitCode=0:0"* ]] ||
    { cat "$salida"/registro/unir-*.txt; fallar "the merge job: $(estado_de "$trabajo_id")"; }
  comprobar_entero "$salida" 1000 5002
  grep -q -F 'mundo-atlas: shard 5 of 6 (positions 4335 to 5002 of the cycle, 1336 seeds): on' \
    "$salida/registro/tarea-${ids[1]}_1.txt" || fallar "task 1 of the second array is not shard 5"
  grep -q 'with 2 threads$' "$salida/registro/tarea-${ids[0]}_3.txt" ||
    fallar "task 3 did not take the two cores it was given"
  decir "one command: two arrays of a plan past the largest array, merged into the direct survey"

  rm "$salida/atlas.tsv"
  trabajo_id=$(sbatch --parsable --output="$trabajo/unir-solo.log" "$scripts/mundo-atlas" unir "$salida")
  trabajos+=("$trabajo_id")
  esperar 30 "the merge submitted alone did not end" terminado "$trabajo_id"
  [[ $(estado_de "$trabajo_id") == *"JobState=COMPLETED"*"ExitCode=0:0"* ]] ||
    { cat "$trabajo/unir-solo.log"; fallar "sbatch mundo-atlas unir alone: $(estado_de "$trabajo_id")"; }
  comprobar_entero "$salida" 1000 5002
  decir "sbatch of the merge alone merges the folder"
}

# Positions of the cycle that one thread surveys in about eight seconds here, in any build.
# The sample is long enough that the caches' warming and the program's start weigh little
# in it (a short one took the survey for slower than it runs), and the margin covers a
# machine whose load falls once the sample is taken.
posiciones_en_ocho_segundos() {
  local inicio fin
  inicio=$(date +%s%N)
  "$semilla" --resumen 0 399999 --posiciones --hilos 1 >/dev/null
  fin=$(date +%s%N)
  tramo=$((400000 * 8000000000 / (fin - inicio + 1)))
  [ "$tramo" -ge 20000 ] || tramo=20000
}

tarea_corriendo() {
  [ "$(squeue -h -j "$1" -o %T)" = RUNNING ] && compgen -G "$2/.$3.*" >/dev/null
}

# The log of shard $2 in folder $1 has a line of progress.
con_avance() { grep -q 'seeds/s, .* left$' "$1/registro/${2%.tsv}.txt"; }

# Four tasks of several seconds each; task 2 cancelled while it runs. The merge runs all
# the same, and fails naming it; the status command names it; the same command again
# computes it alone and merges.
slurm_cancelado() {
  local salida=$trabajo/cancelado fichero estado=0
  posiciones_en_ocho_segundos
  enviar --trozos 4 --desde 0 --hasta $((4 * tramo - 1)) --programa "$semilla" --hilos 1 \
    --avance 1 "$salida"
  ultimos_envios "$salida" 2
  estado=0
  atlas enviar "$salida" >/dev/null 2>"$trabajo/enviar.err" || estado=$?
  [ "$estado" -eq 2 ] && grep -q "jobs of $salida are still in the queue" "$trabajo/enviar.err" &&
    [ "$(wc -l <"$salida/registro/envios.txt")" -eq 2 ] ||
    { cat "$trabajo/enviar.err"; fallar "a second submission while the first is queued: status $estado"; }
  fichero=$(atlas plan "$salida" | grep -o 'trozo-[0-9a-f]*-')
  printf -v fichero '%s%010d-%010d.tsv' "$fichero" $((2 * tramo)) $((3 * tramo - 1))
  esperar 60 "task 2 did not start" tarea_corriendo "${ids[0]}_2" "$salida" "$fichero"
  esperar 20 "task 2 wrote no progress" con_avance "$salida" "$fichero"
  atlas estado "$salida" >"$trabajo/estado.out" || true
  grep -q "^mundo-atlas: running: shard 2 of 4 .*: [0-9]* / $((2 * tramo)) seeds (.*), [0-9]* seeds/s, .* left$" \
    "$trabajo/estado.out" || { cat "$trabajo/estado.out"; fallar "the status does not show task 2's progress"; }
  scancel "${ids[0]}_2"
  solo_local  # while the other tasks run
  esperar 90 "the merge job did not end" terminado "$trabajo_id"
  ! grep -q written "$salida/registro/tarea-${ids[0]}_2.txt" || fallar "task 2 finished before it was cancelled"
  [ -z "$(find "$salida" -name ".$fichero.*")" ] || fallar "the cancelled task left its temporary file"
  [[ $(estado_de "$trabajo_id") == *"JobState=FAILED"*"ExitCode=1:0"* ]] ||
    fallar "the merge without shard 2: $(estado_de "$trabajo_id")"
  grep -q -x -F "mundo-atlas: shard 2 of 4 is missing: positions $((2 * tramo)) to $((3 * tramo - 1)) of the cycle, $((2 * tramo)) seeds" \
    "$salida"/registro/unir-"$trabajo_id".txt || { cat "$salida"/registro/unir-*.txt; fallar "the merge job did not name shard 2"; }
  [ ! -e "$salida/atlas.tsv" ] || fallar "a merge without shard 2 was taken for the whole"
  atlas estado "$salida" >"$trabajo/estado.out" || estado=$?
  [ "$estado" -eq 1 ] && grep -q -x -F 'mundo-atlas: done: 3, running: 0, missing: 1 (2), stale: 0' \
    "$trabajo/estado.out" || { cat "$trabajo/estado.out"; fallar "the status ($estado) does not name shard 2 as missing"; }
  grep -q -- '--time=' "$trabajo/estado.out" || fallar "the status suggests no --time"
  decir "a task cancelled while it ran: the merge job ran and failed naming shard 2, the status names it"

  # The same command, no plan options: shard 2 alone, on two threads.
  enviar "$salida" -- --cpus-per-task=2
  grep -q -F "1 of 4 shards submitted (2)" "$trabajo/enviar.out" ||
    { cat "$trabajo/enviar.out"; fallar "submitted again, not shard 2 alone"; }
  ultimos_envios "$salida" 2
  esperar 60 "the merge submitted again did not end" terminado "$trabajo_id"
  [[ $(estado_de "$trabajo_id") == *"JobState=COMPLETED"*"ExitCode=0:0"* ]] ||
    fallar "the merge submitted again: $(estado_de "$trabajo_id")"
  comprobar_entero "$salida" 0 $((4 * tramo - 1))
  decir "submitted again, shard 2 alone was computed, and the merge is whole"
}

# Nothing waits in the queue for a command that cannot run: each refused with status 2,
# one line, and no job.
slurm_rechazos() {
  local caso estado antes argumentos
  antes=$(squeue -h | wc -l)
  for caso in "--trozos x --programa $semilla" "--programa $trabajo/no-hay" \
    "--trozos 3 --desde 5 --hasta 4 --programa $semilla" "--tabla --programa $semilla" \
    "--programa $semilla DIR -- --partition=ninguna" "--programa $semilla DIR -- --array=0-3" \
    "--programa $semilla DIR -- --cpus-per-task=999"; do
    [[ $caso == *DIR* ]] || caso+=" DIR"
    read -r -a argumentos <<<"${caso/DIR/$trabajo/rechazo}"
    estado=0
    atlas enviar "${argumentos[@]}" >"$trabajo/enviar.out" 2>"$trabajo/enviar.err" || estado=$?
    [ "$estado" -eq 2 ] && [ "$(wc -l <"$trabajo/enviar.err")" -eq 1 ] ||
      { cat "$trabajo/enviar.err"; fallar "enviar $caso: status $estado"; }
    [ "$(squeue -h | wc -l)" -eq "$antes" ] || fallar "enviar $caso left a job in the queue"
    [ ! -e "$trabajo/rechazo/registro/envios.txt" ] || fallar "enviar $caso submitted a job"
  done
  decir "bad options, a missing program and options sbatch refuses are refused before a job is submitted"
}

# --- GNU parallel over ssh ----------------------------------------------------------

# mundo-atlas parallel with the arguments given; sets estado.
correr_parallel() {
  estado=0
  atlas parallel "$@" >"$trabajo/parallel.out" 2>"$trabajo/parallel.err" || estado=$?
}

# A host's program that fails the first time it surveys the shard starting at seed $1,
# having written part of its survey, as a task on a host that falters does.
escribir_fallido() {
  cat >"$trabajo/fallido.sh" <<EOF
#!/usr/bin/env bash
if [ "\$2" = $1 ] && mkdir "$trabajo/fallo-hecho" 2>/dev/null; then
  "$semilla" "\$@" | head -n 3
  exit 1
fi
exec "$semilla" "\$@"
EOF
  chmod +x "$trabajo/fallido.sh"
}

# Three hosts, in both forms of a line, one of them on a port where nothing listens, and
# no shard tried again: the host that is down is left out before any shard goes to it,
# and every shard comes back through the others.
parallel_con_caida() {
  local salida=$trabajo/parallel conexiones
  printf 'ssh -F %s atlas-a\n3/ssh -F %s atlas-b\nssh -F %s atlas-c\n' "$trabajo/ssh/config" \
    "$trabajo/ssh/config" "$trabajo/ssh/config" >"$trabajo/maquinas.txt"
  correr_parallel --trozos 6 --desde 7000 --hasta 11999 --programa "$semilla" --reintentos 0 \
    --remoto "$trabajo/remoto" "$trabajo/maquinas.txt" "$salida"
  [ "$estado" -eq 0 ] || { cat "$trabajo/parallel.err"; fallar "parallel with a host down exited $estado"; }
  [ "$(grep -c 'brought back$' "$trabajo/parallel.out")" -eq 6 ] ||
    { cat "$trabajo/parallel.out"; fallar "not every shard was brought back"; }
  awk -F '\t' '$7 == 0 && $9 ~ / --posiciones --hilos 1 > / { b++ } END { exit !(b == 6) }' \
    "$salida"/registro/parallel-*.txt ||
    { cat "$salida"/registro/parallel-*.txt; fallar "the job log does not hold six shards made a thread each"; }
  conexiones=$(grep -c 'Accepted publickey for root from 127.0.0.1' "$trabajo/sshd.log")
  [ "$conexiones" -ge 6 ] || fallar "the shards did not go through ssh ($conexiones logins)"
  comprobar_entero "$salida" 7000 11999
  [ ! -e "$trabajo/remoto" ] || fallar "the hosts' scratch folder is left: $(ls -a "$trabajo/remoto")"
  decir "parallel with a host down: whole through the others, their scratch folder removed"
}

# A host's program that fills the local output folder $1 before its survey, as another
# job's output would.
escribir_llenar() {
  cat >"$trabajo/llenar.sh" <<EOF
#!/usr/bin/env bash
if [ "\$1" = --resumen ] && mkdir "$trabajo/lleno-hecho" 2>/dev/null; then
  dd if=/dev/zero of="$1/relleno" bs=4k 2>/dev/null
fi
exec "$semilla" "\$@"
EOF
  chmod +x "$trabajo/llenar.sh"
}

# The local folder full when the shards come back: each is a counted failure, and the
# host's copy is kept; room made, the run again brings them, a shard that fails once
# there tried again; full again, the merge says why it cannot write.
parallel_lleno() {
  local salida=$trabajo/lleno guardados
  mkdir "$salida"
  mount -t tmpfs -o size=512k tmpfs "$salida"
  montado=$salida
  escribir_llenar "$salida"
  echo "ssh -F $trabajo/ssh/config atlas-a" >"$trabajo/una.txt"
  correr_parallel --trozos 3 --desde 20000 --hasta 22999 --programa "$trabajo/llenar.sh" \
    --remoto "$trabajo/remoto2" "$trabajo/una.txt" "$salida"
  [ "$estado" -eq 1 ] || { cat "$trabajo/parallel.err"; fallar "a full folder: parallel exited $estado"; }
  grep -q -x -F 'mundo-atlas: 3 of the 3 shards were made but not brought back' "$trabajo/parallel.err" ||
    { cat "$trabajo/parallel.err"; fallar "the failed copies were not counted"; }
  [ "$(grep -c "could not be brought back from atlas-a: kept there as $trabajo/remoto2/trozo-" \
    "$trabajo/parallel.err")" -eq 3 ] || fallar "the failed copies were not named"
  ! grep -q 'brought back$' "$trabajo/parallel.out" || fallar "a shard was said done"
  guardados=$(find "$trabajo/remoto2" -name 'trozo-*.tsv' | wc -l)
  [ "$guardados" -eq 3 ] || fallar "the hosts' results were not kept ($guardados)"
  [ -z "$(find "$salida" -name 'trozo-*')" ] || fallar "a shard was left in the full folder"

  rm "$salida/relleno"
  escribir_fallido 21000  # shard 1 of the plan
  correr_parallel --programa "$trabajo/fallido.sh" --remoto "$trabajo/remoto2" "$trabajo/una.txt" "$salida"
  [ "$estado" -eq 0 ] || { cat "$trabajo/parallel.err"; fallar "with room made, parallel exited $estado"; }
  [ -d "$trabajo/fallo-hecho" ] || fallar "shard 1 did not fail once"
  comprobar_entero "$salida" 20000 22999
  [ ! -e "$trabajo/remoto2" ] || fallar "the hosts' copies were not removed once back"

  rm "$salida/atlas.tsv"
  dd if=/dev/zero of="$salida/relleno" bs=4k 2>/dev/null || true
  estado=0
  atlas unir "$salida" >/dev/null 2>"$trabajo/unir.err" || estado=$?
  [ "$estado" -eq 3 ] || fallar "the merge into a full folder exited $estado"
  grep -q '^mundo-semilla: cannot write the output: No space left on device$' "$trabajo/unir.err" &&
    grep -q "could not merge the shards .*said above" "$trabajo/unir.err" ||
    { cat "$trabajo/unir.err"; fallar "the merge into a full folder did not say why"; }
  [ -z "$(find "$salida" -mindepth 1 -maxdepth 1 -newer "$salida/relleno" ! -name relleno)" ] ||
    fallar "the merge left files in the full folder: $(find "$salida" -mindepth 1 -maxdepth 1 -newer "$salida/relleno" ! -name relleno)"
  decir "a full folder: the copies back counted as failures and kept on the host; the merge says why"
}

arrancar_munge
arrancar_slurm
arrancar_sshd
solo_local
decir "munged, the scheduler and sshd listen on 127.0.0.1 alone"
slurm_rechazos
slurm_entero
slurm_cancelado
parallel_con_caida
parallel_lleno
solo_local
